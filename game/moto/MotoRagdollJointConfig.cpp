/*
 * Drives one ragdoll part so that it follows an animated bone. Start sets up the joint and stores
 * the inverse of the bone's local rotation, and LateUpdate turns the bone's movement since then
 * into the joint's target.
 */
#include "game/moto/MotoRagdollJointConfig.h"

#include "engine/core/World.h"
#include "game/moto/MotoRagdollJointImitation.h"

namespace Ridcore {

using engine::ConfigurableJointMotion;

void MotoRagdollJointConfig::Start() {
  ragdollJointImitation_.reset(GetComponentInParent<MotoRagdollJointImitation>());
  // Overwrites whatever these fields held; torqueForce and angularDamping keep their configured
  // values.
  maxForce = 2000;
  springForce = springDamping = 0;
  targetVel = {0, 0, 0};
  joint_.reset(GetComponent<engine::ConfigurableJoint>());
  engine::ConfigurableJoint* joint = joint_.get();
  if (!joint) return;
  engine::ConfigurableJointSettings& s = joint->settings();
  s.slerpDrive = engine::JointDrive{torqueForce, angularDamping, maxForce};
  s.linearLimitSpring = engine::SoftJointLimitSpring{springForce, springDamping};
  s.rotationDriveMode = engine::RotationDriveMode::Slerp;
  s.targetAngularVelocity = targetVel;
  s.configuredInWorldSpace = false;
  // With the bodies swapped this joint settles at the inverse of its target
  // rotation; unswapped, the part turns the way its bone turns.
  s.swapBodies = false;
  const bool allLimited = s.angularXMotion == ConfigurableJointMotion::Limited &&
                          s.angularYMotion == ConfigurableJointMotion::Limited &&
                          s.angularZMotion == ConfigurableJointMotion::Limited;
  // All or nothing: a single axis that is not Limited frees all three.
  if (!allLimited) s.angularXMotion = s.angularYMotion = s.angularZMotion = ConfigurableJointMotion::Free;
  s.xMotion = s.yMotion = s.zMotion = ConfigurableJointMotion::Locked;
  if (engine::Transform* bone = target.get()) startingRotation_ = engine::math::Inverse(bone->localRotation());
}

void MotoRagdollJointConfig::LateUpdate() {
  engine::ConfigurableJoint* joint = joint_.get();
  engine::Transform* bone = target.get();
  // The bone's turn relative to its start: begun at 30 degrees and now at 50 about the same axis,
  // the target is 20. An unmoved bone gives no turn.
  if (joint && bone) joint->settings().targetRotation = bone->localRotation() * startingRotation_;
  if (onAnimatorIK_) return;
  if (MotoRagdollJointImitation* imitation = ragdollJointImitation_.get()) {
    imitation->CopyInitialPositions();
    // Set only once the imitation was found, so the copy is retried each frame until then and
    // requested once by this part.
    onAnimatorIK_ = true;
  }
}

}  // namespace Ridcore
