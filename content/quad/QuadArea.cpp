#include "content/quad/QuadArea.h"

#include "content/city/CityLayout.h"
#include "content/quad/QuadTemplate.h"
#include "engine/core/World.h"

namespace Ridcore::QuadArea {

engine::GameObject* AddToRidingScene(engine::World& world) {
  const auto lot = CityLayout::Default().anchor(CityLayout::kAnchorQuadArea);
  if (!lot) {
    world.log().error("QuadArea: a cidade não tem a área do quadriciclo.");
    return nullptr;
  }
  // The riding scene may be built without the rest of the game's content.
  if (!world.templates().find(QuadTemplate::kQuad)) QuadTemplate::Register(world);
  const engine::Vec3 at = lot->position + engine::Vec3(0, QuadTemplate::kRestHeight, 0);
  return world.Instantiate(QuadTemplate::kQuad, at, engine::math::Euler(0, lot->heading, 0));
}

}  // namespace Ridcore::QuadArea
