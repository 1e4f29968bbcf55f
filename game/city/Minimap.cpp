/*
 * Registers one minimap per World in a static slot, which Start fills only while the handle there
 * is dead.
 */
#include "game/city/Minimap.h"

#include "engine/core/World.h"

namespace Ridcore {

Minimap* Minimap::Instance(engine::World& world) { return world.statics<Slot>().instance.get(); }

void Minimap::Start() {
  Slot& slot = world().statics<Slot>();
  if (!slot.instance.alive()) slot.instance.reset(this);
}

// The map uses world units directly: (120, -40) comes back as (120, -40).
engine::Vec2 Minimap::SetObject(engine::Vec2 worldXZ) const { return worldXZ; }

}  // namespace Ridcore
