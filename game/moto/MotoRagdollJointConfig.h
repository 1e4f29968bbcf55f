#pragma once
// Added at run time to every jointed part of a ragdoll copy: a slerp drive
// pulls the part toward the local rotation of its `target` bone in the
// ragdoll's target skeleton, measured from the rotation the bone had when
// this component started. Its first late frame triggers the ragdoll's pose
// copy.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/JointTypes.h"

namespace Ridcore {

class MotoRagdollJointImitation;

class MotoRagdollJointConfig : public engine::Behaviour {
 public:
  explicit MotoRagdollJointConfig(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Slerp drive spring and damper (the ragdoll's values when a bone was found).
  float torqueForce = 0;
  float angularDamping = 0;
  float maxForce = 2000;
  // Spring of the joint's linear limit.
  float springForce = 0;
  float springDamping = 0;
  engine::Vec3 targetVel{0, 0, 0};
  // The bone this part follows, or none.
  engine::Handle<engine::Transform> target;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::ConfigurableJoint> joint_;
  engine::Quat startingRotation_{1, 0, 0, 0};
  engine::Handle<MotoRagdollJointImitation> ragdollJointImitation_;
  bool onAnimatorIK_ = false;
};

}  // namespace Ridcore
