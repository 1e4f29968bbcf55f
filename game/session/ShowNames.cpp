/*
 * Places and turns the name plates of bikes that are not simulated on this peer. Position is set
 * before rotation because the turn is computed from the plate's new position.
 */
#include "game/session/ShowNames.h"

#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/onfoot/MotoCamera.h"

namespace Ridcore {

namespace math = engine::math;

void ShowNames::LateUpdate() {
  const MotoCamera* camera = world().FindObjectOfType<MotoCamera>();
  const bool turn = camera && ControladorDaMoto::Owner(world());
  for (ControladorDaMoto* bike : world().FindObjectsOfType<ControladorDaMoto>()) {
    if (simulatesHere(bike->gameObject())) continue;
    const engine::GameObject* plateRoot = bike->NamePlate.get();
    engine::Transform* plate = plateRoot ? plateRoot->transform().GetChild(0) : nullptr;
    if (!plate) continue;
    plate->setPosition(bike->transform().position() + engine::Vec3(0, kHeight, 0));
    if (!turn) continue;
    const engine::Vec3 away = plate->position() - camera->transform().position();
    // A plate exactly at the camera gives a zero vector, which has no direction, so it keeps its
    // rotation.
    if (math::SqrMagnitude(away) > 0) plate->setRotation(math::LookRotation(away, math::kUp));
  }
}

}  // namespace Ridcore
