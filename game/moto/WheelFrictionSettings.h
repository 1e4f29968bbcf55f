#pragma once
// Grip of a bike's wheels: the physic materials of the front and rear wheel
// colliders and the friction pairs written into them every physics step
// (x = static friction, y = dynamic friction).

#include <memory>

#include "engine/math/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace Ridcore {

struct WheelFrictionSettings {
  std::shared_ptr<engine::PhysicMaterial> fPhysicMaterial;
  std::shared_ptr<engine::PhysicMaterial> rPhysicMaterial;
  engine::Vec2 fFriction{0, 0};
  engine::Vec2 rFriction{0, 0};
};

}  // namespace Ridcore
