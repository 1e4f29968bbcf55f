/*
 * Strips the listed parts from copies owned by another peer, passing over handles whose target no
 * longer exists.
 */
#include "game/session/RemoveComponents.h"

#include "engine/core/World.h"

namespace Ridcore {

void RemoveComponents::Start() {
  if (!IsSpawned() || IsOwner()) return;
  for (const auto& component : components) {
    if (engine::Component* c = component.get()) world().Destroy(*c);
  }
  for (const auto& object : objects) {
    if (engine::GameObject* o = object.get()) world().Destroy(*o);
  }
}

}  // namespace Ridcore
