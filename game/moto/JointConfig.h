#pragma once
// The lean reference body of the riding scene (an object with a rigid body,
// kinematic and without a collider): it follows the local bike every frame,
// at the bike's position, pitch and yaw with the roll the bike should have
// (its lean target plus the ground's roll), and the bike's root joint is
// connected to it, so the joint pulls the bike toward that pose. When the
// bike is destroyed it follows the next local bike from the frame that bike
// appears, connecting that bike's joint then.

#include "engine/core/Handle.h"
#include "engine/core/Behaviour.h"

namespace Ridcore {

class ControladorDaMoto;

class JointConfig : public engine::Behaviour {
 public:
  explicit JointConfig(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The bike followed.
  engine::Handle<ControladorDaMoto> mt;

 protected:
  void Update() override;
};

}  // namespace Ridcore
