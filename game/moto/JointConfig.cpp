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
  transform().setRotation(math::Euler(e.x, e.y, bike.turnLeanAmount + bike.GroundConformity(bike.groundConformity)));
  transform().setPosition(bike.transform().position());
}

}  // namespace Ridcore
