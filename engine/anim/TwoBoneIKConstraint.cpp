/*
 * Solves a three-joint chain analytically: the law of cosines sets the mid angle, a swing of the
 * root aims the tip at the goal, and a turn about the root-goal line brings the mid joint round to
 * the hint. All of it is computed from the pose read at the start, and the transforms are written
 * only at the end.
 */
#include "engine/anim/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// A unit vector perpendicular to v.
Vec3 AnyPerpendicular(const Vec3& v) {
  Vec3 axis = math::Cross(v, math::kUp);
  if (math::SqrMagnitude(axis) < kTiny) axis = math::Cross(v, math::kRight);
  return glm::normalize(axis);
}

}  // namespace

void TwoBoneIKConstraint::collectDriven(std::vector<Transform*>& out) const {
  for (Transform* t : {data.root.get(), data.mid.get(), data.tip.get()}) {
    if (t) out.push_back(t);
  }
}

void TwoBoneIKConstraint::solve(float weight) {
  Transform* root = data.root.get();
  Transform* mid = data.mid.get();
  Transform* tip = data.tip.get();
  Transform* target = data.target.get();
  if (!root || !mid || !tip || !target) return;

  const Quat rootAnimated = root->rotation();
  const Quat midAnimated = mid->rotation();
  const Quat tipAnimated = tip->rotation();
  const Vec3 a = root->position();
  const Vec3 b = mid->position();
  const Vec3 c = tip->position();
  // At targetPositionWeight 0 the goal is the animated tip itself, so neither bend nor swing
  // changes the chain.
  const Vec3 goal = math::Lerp(c, target->position(), data.targetPositionWeight);

  const float upper = math::Distance(a, b);
  const float lower = math::Distance(b, c);
  if (upper < kTiny || lower < kTiny) return;
  // Bones of 3 and 2 can span 1 to 5, so a goal 7 away gives reach 5, a straight chain.
  const float reach = math::Clamp(math::Distance(a, goal), std::fabs(upper - lower), upper + lower);

  // 1. Bend the mid joint to the interior angle that puts the tip at `reach` from the root.
  const Vec3 toRoot = a - b;
  const Vec3 toTip = c - b;
  Vec3 bendAxis = math::Cross(toRoot, toTip);
  if (math::SqrMagnitude(bendAxis) < kTiny * upper * lower) {
    // Straight (or folded) chain: bend toward the hint, or any way.
    Transform* hint = data.hint.get();
    // With this axis order the tip swings away from the hint, leaving the mid joint on the hint's
    // side.
    bendAxis = hint ? math::Cross(hint->position() - b, toRoot) : Vec3(0.0f);
    if (math::SqrMagnitude(bendAxis) < kTiny) bendAxis = AnyPerpendicular(toRoot);
  }
  bendAxis = glm::normalize(bendAxis);
  // Bones of 1 and 1 with reach 1 give cos 0.5, so 60 degrees; the clamp keeps rounding from
  // handing acos a value outside its domain.
  const float cosWanted = math::Clamp((upper * upper + lower * lower - reach * reach) / (2 * upper * lower), -1.0f, 1.0f);
  const float wanted = std::acos(cosWanted) * math::kRad2Deg;
  const float current = math::Angle(toRoot, toTip);
  // A positive angle about bendAxis opens the joint and a negative one closes it: from 180 to 60
  // degrees is a turn of -120.
  const Quat bend = math::AngleAxis(wanted - current, bendAxis);
  Quat midSolved = bend * midAnimated;
  const Vec3 bentTip = b + math::Rotate(bend, toTip);

  // 2. Swing the root so the tip points at the goal.
  Quat swing = math::FromToRotation(bentTip - a, goal - a);

  // 3. Turn the chain about the root-goal line so the mid joint faces the hint.
  if (Transform* hint = data.hint.get(); hint && data.hintWeight > 0) {
    const Vec3 line = math::Normalized(goal - a);
    if (line != Vec3(0.0f)) {
      // Only the parts perpendicular to the line matter, as turning about it cannot move the tip
      // off the line. If either part is near zero there is no direction to turn from or to, and
      // the step is skipped.
      const Vec3 midNow = math::ProjectOnPlane(math::Rotate(swing, b - a), line);
      const Vec3 hintDir = math::ProjectOnPlane(hint->position() - a, line);
      if (math::SqrMagnitude(midNow) > kTiny && math::SqrMagnitude(hintDir) > kTiny) {
        const float turn = math::SignedAngle(midNow, hintDir, line) * math::Clamp01(data.hintWeight);
        swing = math::AngleAxis(turn, line) * swing;
      }
    }
  }
  const Quat rootSolved = swing * rootAnimated;
  midSolved = swing * midSolved;
  // The tip first follows the chain rigidly, as a child would, and then blends toward the target's
  // rotation.
  const Quat tipFollowing = swing * bend * tipAnimated;
  const Quat tipSolved = math::Slerp(tipFollowing, target->rotation(), data.targetRotationWeight);

  // Parents are written before children, since turning a parent afterwards would carry an already
  // solved child with it.
  root->setRotation(math::Slerp(rootAnimated, rootSolved, weight));
  mid->setRotation(math::Slerp(midAnimated, midSolved, weight));
  tip->setRotation(math::Slerp(tipAnimated, tipSolved, weight));
}

}  // namespace engine
