#pragma once
// The settings of a trick: what drives its progress and the members it poses.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class MultiParentConstraint;
class Transform;
class TwoBoneIKConstraint;
}  // namespace engine

namespace Ridcore {

class HandController;

// What drives a trick's progress.
enum class AttachedValue {
  Velocity = 0,      // the bike's speed, m/s
  WheelieAngle = 1,  // the bike's pitch magnitude, degrees
  Nothing = 2,       // time alone
};

struct ValueConfig {
  AttachedValue value = AttachedValue::Nothing;
  // Values of the driving quantity at which progress is 0 and 1 (must differ).
  float start = 0;
  float end = 1;
  // Progress follows the quantity between start and end; otherwise it is 1
  // throughout a wheelie.
  bool isValueDependant = false;
};

// One member the trick poses (an IK target or a body part).
struct MemberConfig {
  engine::Handle<engine::Transform> objectToMove;
  // The pose the member takes in the trick; its local pose is read in the
  // member's own parent frame.
  engine::Handle<engine::Transform> moveTo;
  // Recorded when the trick wakes: the member's rest pose and parent.
  engine::Vec3 firstPosition{0, 0, 0};
  engine::Quat firstRotation{1, 0, 0, 0};
  engine::Handle<engine::Transform> parent;
  // Optional constraints weighted by progress (full weight at rest).
  engine::Handle<engine::TwoBoneIKConstraint> objectRig;
  engine::Handle<engine::MultiParentConstraint> objectRig2;
  // Optional hand opened while this member touches the ground.
  engine::Handle<HandController> hand;
  // Height, m, kept above the ground by a grounding member.
  float distanceFromGround = 0;
  bool willTouchGround = false;
  // Moved under the bike's root during the trick and back under `parent` at rest.
  bool willLeaveParent = false;
};

}  // namespace Ridcore
