#pragma once
// Flying, toggled by the fly button (while nothing overrides and the lock is
// free or held by the default behaviour, whose jump lock it then releases).
// Flying registers as the current behaviour with gravity off and pushes the
// body along the camera's forward axis, climbs and dives included; the
// capsule lies along the body's forward axis while moving and stands upright
// when idle. While flying the camera's upper pitch limit is raised to
// flyMaxVerticalAngle; it returns to the camera's own limit when flying ends.

#include <string>

#include "engine/math/Math.h"
#include "game/onfoot/GenericBehaviour.h"

namespace engine {
class CapsuleCollider;
}

namespace Ridcore {

struct FlySettings {
  std::string flyButton = "Fly";
  float flySpeed = 4;
  float sprintFactor = 2;
  float flyMaxVerticalAngle = 60;
  float lieFlatInput = 0.1f;  // stick deflection that lays the capsule along the forward axis
};

class FlyBehaviourMobile : public GenericBehaviour {
 public:
  explicit FlyBehaviourMobile(engine::GameObject& owner) : GenericBehaviour(owner) {}

  FlySettings settings;

  bool flying() const { return fly_; }

  void LocalFixedUpdate() override;
  void OnOverride() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void FlyManagement(float h, float v);
  engine::Vec3 Rotating(float h, float v);
  void standUp();
  void endFlight();

  int flyBool_ = 0;
  bool fly_ = false;
  engine::Handle<engine::CapsuleCollider> col_;
};

}  // namespace Ridcore
