#include "game/moto/JointConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace math = engine::math;

void JointConfig::Update() {
  if (!mt) {
    mt.reset(ControladorDaMoto::Owner(world()));
    if (!mt) return;
    if (auto* joint = mt->GetComponent<engine::ConfigurableJoint>()) {
      joint->setConnectedBody(GetComponent<engine::Rigidbody>());
    }
  }
  ControladorDaMoto& bike = *mt;
  const engine::Vec3 e = bike.transform().eulerAngles();
  const engine::Quat rotation = math::Euler(e.x, e.y, bike.turnLeanAmount + bike.GroundConformity(bike.groundConformity));
  const engine::Vec3 position = bike.transform().position();
  // The body is placed, not swept there: a reference moving with a velocity
  // would drag the bike's roll along at its rate on top of the roll the
  // controller sets itself.
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->setRotation(rotation);
    body->setPosition(position);
  } else {
    transform().setRotation(rotation);
    transform().setPosition(position);
  }
}

}  // namespace Ridcore
