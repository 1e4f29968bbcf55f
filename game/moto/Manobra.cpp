/*
 * Runs one trick from its late update. The simulating peer first advances the shared progress,
 * then every peer reads the clamped value back and either poses the members or, once, puts them
 * back at rest. Handlebar rotation, constraint weights and ground contact follow in that order,
 * because grounding corrects positions the posing step has just written. The rest pose captured on
 * waking is both the start of the blend and the target of a reset, so it must be recorded before
 * anything moves the members.
 */
#include "game/moto/Manobra.h"

#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/HandController.h"
#include "game/moto/MotoProceduralIKHandler.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore {

using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {

// A grounding member looks for the ground from 1 m above itself.
constexpr float kGroundProbeLift = 1;
constexpr float kGroundProbeSlack = 0.01f;
// Rate at which a time-driven trick's progress closes on 1, per second.
constexpr float kTimeRate = 10;

}  // namespace

void Manobra::Awake() {
  for (MemberConfig& member : members) {
    if (Transform* object = member.objectToMove.get()) {
      member.firstPosition = object->localPosition();
      member.firstRotation = object->localRotation();
      member.parent.reset(object->parent());
    }
  }
  const ValueConfig& v = valueAttached;
  // Equal ends would make the progress formula in MoveTowards divide by zero. Only value-dependent
  // tricks use that formula, so the others may keep equal ends.
  if (v.value != AttachedValue::Nothing && v.isValueDependant && v.end == v.start) {
    valid_ = false;
    world().log().error("Manobra '" + name() + "': valor de fim igual ao de início; manobra desativada.");
  }
}

void Manobra::Start() {
  Transform* root = transform().parent();
  // Without a parent the four handles stay empty. A trick tied to speed or wheelie angle then
  // rests, since progress needs `mt`.
  if (!root) return;
  rb.reset(root->gameObject().GetComponent<engine::Rigidbody>());
  mr.reset(root->gameObject().GetComponent<MotoRagdoll>());
  mt.reset(root->gameObject().GetComponent<ControladorDaMoto>());
  mpik.reset(root->gameObject().GetComponentInChildren<MotoProceduralIKHandler>(true));
}

void Manobra::LateUpdate() { MoveTowards(); }

float Manobra::posedProgress() const { return math::Clamp01(progress.value()); }

float Manobra::GetValue() const {
  switch (valueAttached.value) {
    case AttachedValue::Velocity: return rb ? math::Magnitude(rb->velocity()) : 0;
    case AttachedValue::WheelieAngle: return mr ? mr->wheelieAngle : 0;
    case AttachedValue::Nothing: break;
  }
  return 0;
}

void Manobra::ResetMember() {
  for (MemberConfig& member : members) {
    Transform* object = member.objectToMove.get();
    if (!object) continue;
    // The parent is restored first because the recorded position and rotation are local to it;
    // written earlier, they would be read in the root's frame.
    if (member.willLeaveParent && member.parent) object->SetParent(member.parent.get(), false);
    object->setLocalPosition(member.firstPosition);
    object->setLocalRotation(member.firstRotation);
  }
  if (MotoProceduralIKHandler* pose = mpik.get()) pose->setEnabled(true);
}

void Manobra::ResetHands() {
  for (MemberConfig& member : members) {
    if (HandController* hand = member.hand.get()) hand->isHandOpen = false;
  }
}

void Manobra::MoveTowards() {
  if (!valid_) return;
  const bool byTime = valueAttached.value == AttachedValue::Nothing;
  if (simulatesHere(*this)) {
    const float p = progress.value();
    if (byTime) {
      // Covers a share of the remaining distance per frame: at 0.02 s the share is 0.2, so
      // progress goes 0, 0.2, 0.36. Clamping the share makes a frame longer than 0.1 s land on 1
      // instead of overshooting.
      progress.setValue(p + (1 - p) * math::Clamp01(kTimeRate * world().time().deltaTime()));
    } else if (!mt || !mt->isOnWheelie) {
      // Off the wheelie: rest, on every peer.
      progress.setValue(0);
    } else if (valueAttached.isValueDependant) {
      // With start 10 and end 50, a value of 30 gives 0.5. An end below start works too: start 50,
      // end 10, value 40 gives 0.25.
      progress.setValue(math::Clamp01((GetValue() - valueAttached.start) / (valueAttached.end - valueAttached.start)));
    } else {
      progress.setValue(1);
    }
  }

  const float p = posedProgress();
  // A timed trick poses even at progress 0. For the others `AlreadyMoved` lets the reset run once
  // on the way back to rest, not on each resting frame.
  if (byTime || p > 0) {
    moveMember();
    if (DeactivateHandles && mt) mt->DeactivateHandles = true;
    AlreadyMoved = true;
  } else if (AlreadyMoved) {
    ResetMember();
    ResetHands();
    if (DeactivateHandles && mt) mt->DeactivateHandles = false;
    AlreadyMoved = false;
  }

  if (DeactivateHandles && p > 0 && mt && mr && !mr->dislodged.value()) {
    if (engine::GameObject* handles = mt->motoGeometry.handles.get()) {
      // Built from the bike's current rotation, not from the handlebar's own, so the angle does
      // not add up over frames.
      handles->transform().setRotation(mt->transform().rotation() *
                                       math::AngleAxis(HandleRotation * p, mt->RotationAxis));
    }
  }
  weightAndGround(p);
}

void Manobra::weightAndGround(float p) {
  // Progress 0 means the rest pose, which needs the constraints at full weight: 0.3 gives weight
  // 0.3, but 0 gives 1.
  const float weight = p > 0 ? p : 1;
  for (MemberConfig& member : members) {
    if (engine::TwoBoneIKConstraint* rig = member.objectRig.get()) rig->setWeight(weight);
    if (engine::MultiParentConstraint* rig = member.objectRig2.get()) rig->setWeight(weight);
    HandController* hand = member.hand.get();
    Transform* object = member.objectToMove.get();
    if (member.willTouchGround && p > 0 && object) {
      engine::RaycastHit hit;
      const Vec3 from = object->position() + math::kUp * kGroundProbeLift;
      // For a distance of 0.2 the ray is 1.21 m long, so it finds ground from 1 m above the member
      // down to 0.21 m below it. Starting above lets a member already sunk into the ground be
      // lifted out.
      const float reach = member.distanceFromGround + kGroundProbeLift + kGroundProbeSlack;
      if (world().system<engine::PhysicsWorld>().Raycast(from, -math::kUp, hit, reach)) {
        object->setPosition(hit.point + math::kUp * member.distanceFromGround);
      } else {
        moveMember();
      }
      if (hand) hand->isHandOpen = true;
    } else if (hand) {
      hand->isHandOpen = false;
    }
  }
}

void Manobra::moveMember() {
  const float p = posedProgress();
  Transform* root = transform().parent();
  for (MemberConfig& member : members) {
    Transform* object = member.objectToMove.get();
    Transform* to = member.moveTo.get();
    if (!object || !to) continue;
    if (member.willLeaveParent && root && object->parent() != root) object->SetParent(root, true);
    // The full trick pose is taken at once; a member with a constraint then has it replaced below
    // by the blend.
    object->SetPositionAndRotation(to->position(), to->rotation());
    if (member.objectRig || member.objectRig2) {
      // At progress 0.25, a rest x of 0 and a trick x of 1 give 0.25.
      object->setLocalPosition(math::Lerp(member.firstPosition, to->localPosition(), p));
      object->setLocalRotation(math::Lerp(member.firstRotation, to->localRotation(), p));
    }
  }
  // The procedural pose stays off while the trick poses, until ResetMember turns it on again.
  if (MotoProceduralIKHandler* pose = mpik.get()) pose->setEnabled(false);
}

}  // namespace Ridcore
