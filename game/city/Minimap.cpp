/*
 * Turns the local bike's world position into map movement. Start works out `ratio`, claims the
 * World's slot and sets the frame rate. Update and SetObject both subtract the bike's position
 * scaled by that same ratio, so the picture and the markers slide together.
 */
#include "game/city/Minimap.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

Minimap* Minimap::Instance(engine::World& world) { return world.statics<Slot>().instance.get(); }

void Minimap::Start() {
  if (ReferencePoints.size() < 2 || ReferencePoints[1].x == 0 || ReferencePoints[1].y == 0) {
    world().log().error("Minimapa '" + gameObject().name() +
                        "': são precisos dois pontos de referência, o segundo sem zeros em x e y; "
                        "o mapa fica parado e os marcadores no centro.");
    ratio = {0, 0};
  } else {
    // References (200, 100) and (1000, 500) give a ratio of (0.2, 0.2), so a bike at world x = 50
    // moves the picture 10 units towards negative x.
    ratio = {ReferencePoints[0].x / ReferencePoints[1].x, ReferencePoints[0].y / ReferencePoints[1].y};
  }
  Slot& slot = world().statics<Slot>();
  if (!slot.instance.alive()) slot.instance.reset(this);
  world().time().setTargetFrameRate(kTargetFrameRate);
}

void Minimap::Update() {
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world());
  engine::RectTransform* picture = player.get();
  if (!bike || !picture) return;
  const engine::Vec3 p = bike->transform().position();
  picture->setAnchoredPosition({offset.x - p.x * ratio.x, offset.y - p.z * ratio.y});
}

engine::Vec2 Minimap::SetObject(engine::Vec2 worldXZ) const {
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world());
  if (!bike) return {0, 0};
  const engine::Vec3 p = bike->transform().position();
  return {(worldXZ.x - p.x) * ratio.x, (worldXZ.y - p.z) * ratio.y};
}

}  // namespace Ridcore
