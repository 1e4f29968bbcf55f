#pragma once
// The bike's chase camera on the riding scene's main camera: it follows its
// target from behind and above with a damped height, yaw and distance, looks
// at the target, and pulls in when a collider stands between them. The owned
// bike makes itself the target when it starts; a fall points it at the
// ragdoll and a recovery back at the bike. Everything happens late in the
// frame, after the bike has moved. The free look (MotoPerfectMouseLook) on
// the same object pauses the chase yaw while it turns the camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/onfoot/MotoPerfectMouseLook.h"

namespace Ridcore {

class MotoCamera : public engine::Behaviour {
 public:
  explicit MotoCamera(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // What the camera follows.
  engine::Handle<engine::Transform> target;
  bool stuntCamera = false;
  // Wanted distance behind and height above the target.
  float distance = 20;
  float height = 5;
  // Height interpolation rate, multiplied by the physics step length.
  float heightDamping = 2;
  float lookAtHeight = 0;
  // Smooth time (s) of the yaw damping.
  float rotationSnapTime = 0.3f;

  // The free look on the same object, found when the camera starts.
  engine::Handle<MotoPerfectMouseLook> perfectMouseLook;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool freeLookMoving();
  void PullInFromObstacles();

  bool loggedMissingLook_ = false;

  engine::Vec3 lookAtVector_{0, 0, 0};
  float usedDistance_ = 0;
  float yVelocity_ = 0;
  float zVelocity_ = 0;
};

}  // namespace Ridcore
