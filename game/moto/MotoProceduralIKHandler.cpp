/*
 * Poses the rider in three steps a frame: set the constraint weights, gather one set of pose
 * inputs, and turn it into target positions and rotations with the factors for this peer. Start
 * has to run first, because it finds the controller and records where the chest and hip targets
 * rest. The pose is rebuilt from those rest values instead of being added to the last frame's, so
 * it does not drift. Only the rider's local z carries over, since it is eased toward its goal.
 */
#include "game/moto/MotoProceduralIKHandler.h"

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/RigConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoAnimController.h"

namespace Ridcore {

using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The constraint on a rig object and the target it follows: a two-bone IK's
// target, or the first source of an aim or multi-parent constraint.
engine::RigConstraint* ConstraintOn(engine::GameObject* carrier, engine::GameObject** target) {
  // The target is written only when one is found, so callers preset it to null; a constraint can
  // come back without a target. If a carrier holds several kinds, the two-bone IK wins, then the
  // multi-parent, then the aim constraint.
  if (!carrier) return nullptr;
  if (auto* ik = carrier->GetComponent<engine::TwoBoneIKConstraint>()) {
    if (target && ik->data.target) *target = &ik->data.target->gameObject();
    return ik;
  }
  if (auto* parent = carrier->GetComponent<engine::MultiParentConstraint>()) {
    if (target && !parent->data.sourceObjects.empty() && parent->data.sourceObjects[0].transform) {
      *target = &parent->data.sourceObjects[0].transform->gameObject();
    }
    return parent;
  }
  if (auto* aim = carrier->GetComponent<engine::MultiAimConstraint>()) {
    if (target && !aim->data.sourceObjects.empty() && aim->data.sourceObjects[0].transform) {
      *target = &aim->data.sourceObjects[0].transform->gameObject();
    }
    return aim;
  }
  return nullptr;
}

// World Euler x in (-180, 180].
float SignedPitch(const Transform& t) { return math::SignedAngle180(t.eulerAngles().x); }

}  // namespace

void MotoProceduralIKHandler::Start() {
  if (engine::Transform* parent = transform().parent()) {
    controladorDaMoto.reset(parent->gameObject().GetComponent<ControladorDaMoto>());
  }
  motoAnimController.reset(GetComponent<MotoAnimController>());
  if (!motoAnimController) return;
  MotoAnimController& anim = *motoAnimController;
  engine::GameObject* hip = nullptr;
  engine::GameObject* chest = nullptr;
  hipRange.reset(ConstraintOn(anim.hipIK.get(), &hip));
  chestRange.reset(ConstraintOn(anim.chestIK.get(), &chest));
  headRange.reset(ConstraintOn(anim.headIK.get(), nullptr));
  hipIKTarget.reset(hip);
  chestIKTarget.reset(chest);
  // The offset is local and the pitch is in world space because pose() writes them back that way:
  // setLocalPosition for the place, setRotation for the turn.
  if (hip) {
    hipOffset = hip->transform().localPosition();
    initialHipRotationX = hip->transform().eulerAngles().x;
  }
  if (chest) {
    chestOffset = chest->transform().localPosition();
    initialChestRotationX = chest->transform().eulerAngles().x;
  }
}

void MotoProceduralIKHandler::Update() {
  // The helpers below dereference both handles without checking them, so nothing may run before
  // this test.
  if (!controladorDaMoto || !motoAnimController) return;
  weightConstraints();
  const float dt = world().time().deltaTime();
  if (simulatesHere(*this)) {
    pose(publishOwnerInputs(), kOwnerFactors, dt);
  } else {
    pose(receivedInputs(), kPeerFactors, dt);
  }
}

void MotoProceduralIKHandler::weightConstraints() {
  if (engine::RigConstraint* chest = chestRange.get()) {
    // The speed value serves directly as a weight, so the range cuts it off: with a range of 0 to
    // 1, a value of 3 gives weight 1.
    chest->setWeight(math::Clamp(controladorDaMoto->pickUpSpeed.value(), chestIKRange.x, chestIKRange.y));
  }
  // The hip constraint is held at weight 0 every frame, although pose() still moves its target.
  if (engine::RigConstraint* hip = hipRange.get()) hip->setWeight(0);
  if (engine::RigConstraint* head = headRange.get()) {
    head->setWeight(math::Clamp(motoAnimController->speed, headIKRange.x, headIKRange.y));
  }
}

MotoProceduralIKHandler::Inputs MotoProceduralIKHandler::publishOwnerInputs() {
  // The pitch is published a frame after it is measured.
  turnAngleXNV.setValue(turnAngleX);
  stuntModeBodyNV.setValue(stuntModeBody);
  wheelieFactorNV.setValue(wheelieFactor);
  impactDirectionNV.setValue(impactDirection);
  // Measured after the publishing above, so the owner poses with this frame's pitch. The angle is
  // signed: an Euler x of 350 becomes -10.
  turnAngleX = SignedPitch(controladorDaMoto->transform());
  return {leanFowardAngle.value(), leanSidewaysAngle.value(), isOnWheelie.value(), impactDirection,
          turnAngleX,              stuntModeBody,             wheelieFactor};
}

MotoProceduralIKHandler::Inputs MotoProceduralIKHandler::receivedInputs() const {
  // The pitch is clamped before it is wrapped: 200 becomes 180 and not -160, and -180 becomes 180
  // to stay in the half-open range.
  return {math::Clamp(leanFowardAngle.value(), -kMaxLeanAngle, kMaxLeanAngle),
          math::Clamp(leanSidewaysAngle.value(), -kMaxLeanAngle, kMaxLeanAngle),
          isOnWheelie.value(),
          math::ClampMagnitude(impactDirectionNV.value(), 1),
          math::SignedAngle180(math::Clamp(turnAngleXNV.value(), -180.0f, 180.0f)),
          math::Clamp01(stuntModeBodyNV.value()),
          math::Clamp(wheelieFactorNV.value(), -kMaxWheelieFactor, kMaxWheelieFactor)};
}

void MotoProceduralIKHandler::pose(const Inputs& in, const Factors& f, float dt) {
  // Lean axis and yaw come from this peer's own copy of the controller and not through the inputs,
  // so the axis is clamped here for owner and peers alike.
  const float lean = math::Clamp(controladorDaMoto->customLeanAxis.value(), -1.0f, 1.0f);
  const float yaw = controladorDaMoto->transform().eulerAngles().y;
  const float side = in.leanSideways;

  if (engine::GameObject* chestObject = chestIKTarget.get()) {
    Transform& chest = chestObject->transform();
    const Vec3 shifted = chestOffset + Vec3(f.chestShift * lean, in.chestHeight, 0) + 0.05f * in.impact;
    const float tilt = in.onWheelie ? 0 : rotationOffset.x;
    const Vec3 aim = math::Rotate(math::Euler(tilt, 0, f.chestAimRoll * side), math::kUp);
    // Only the length of the shifted offset counts; its direction comes from the aim. With an
    // offset of (0, 1, 0), the owner's factors, lean 1 and impact (0, 0, 1), the vector is (-0.25,
    // 1, 0.05) and the chest sits about 1.03 from its parent's origin.
    chest.setLocalPosition(aim * math::Magnitude(shifted));
    // The owner's chest takes half of the pitch and a peer's all of it: at pitch 20 that adds 10
    // or 20 degrees to the recorded angle.
    const Quat target = math::Euler(initialChestRotationX + f.chestPitch * in.pitch,
                                    yaw - 0.1f * lean + f.chestYawSense * side, 0.5f * lean + side);
    chest.setRotation(math::Lerp(target, chest.rotation(), in.stuntBlend));
  }
  if (engine::GameObject* hipObject = hipIKTarget.get()) {
    Transform& hip = hipObject->transform();
    hip.setLocalPosition(hipOffset + Vec3(f.hipShift * lean, 0, 0));
    // The hip takes the full pitch on every peer and, unlike the chest, ignores the sideways lean.
    const Quat target = math::Euler(initialHipRotationX + in.pitch, yaw, 0.5f * lean);
    hip.setRotation(math::Lerp(target, hip.rotation(), in.stuntBlend));
  }

  Transform& rider = transform();
  // The base rotation is applied outermost, so both leans turn about axes already tilted by it.
  // The rider object takes a third of the sideways lean: 30 degrees roll it by 10.
  rider.setLocalRotation(math::Euler(rotationOffset) * math::Euler(in.leanForward, 0, 0) *
                         math::Euler(0, 0, side / 3));
  const float back = in.onWheelie ? MaxMin.x : MaxMin.y;
  Vec3 p = rider.localPosition();
  // Covers 5 * dt of the remaining distance, so the shift slows as it nears its goal. At dt 0.02
  // that is a tenth: from z 0 toward -0.3 the first step is -0.03.
  p.z += (-back - p.z) * 5 * dt;
  rider.setLocalPosition(p);
}

}  // namespace Ridcore
