/*
 * Moves an upright capsule by sweeping it through the scene and then writing the result to the
 * transform. Move works on a local copy of the capsule's centre: depenetrate frees it from
 * overlaps, slide carries it across, and single vertical sweeps raise and lower it. Only the net
 * displacement reaches the transform, once, at the end. SimpleMove turns a speed and accumulated
 * gravity into a motion for Move, and relies on the grounded state that the previous Move left
 * behind.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeUtil.h"

namespace engine {

namespace {
constexpr float kGap = 0.005f;  // kept between the capsule and what it touches
constexpr int kSlides = 4;
}  // namespace

struct CharacterController::Sweep {
  float distance = 0;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
};

void CharacterController::setCenter(const Vec3& center) { setShapeSetting(center_, center); }

void CharacterController::setRadius(float radius) { setShapeSetting(radius_, std::abs(radius)); }

void CharacterController::setHeight(float height) { setShapeSetting(height_, std::abs(height)); }

std::unique_ptr<btCollisionShape> CharacterController::createShape(const Vec3& scale) const {
  return MakeCapsuleShape(ScaledCapsule(radius_, height_, 1, scale), 1);
}

bool CharacterController::containsPoint(const Vec3& worldPoint) const {
  Vec3 scale;
  const Vec3 local = toShapeLocal(worldPoint, scale);
  return CapsuleContains(ScaledCapsule(radius_, height_, 1, scale), 1, local);
}

bool CharacterController::sweep(const Vec3& from, const Vec3& delta, Sweep& result) const {
  const ColliderRecord* record = physicsRecord();
  // The limit is on the squared length: a delta shorter than 1e-7 m reports no hit, and callers
  // then apply it in full.
  if (!record || !record->shape || math::SqrMagnitude(delta) < 1e-14f) return false;
  PhysicsWorld& physics = *record->physics;
  PhysicsWorld::QueryFilter filter;
  filter.mask = physics.settings().layerCollisionMasks[static_cast<size_t>(gameObject().layer())];
  filter.hitTriggers = false;
  filter.ignoreCollider = this;
  RaycastHit hit;
  if (!physics.sweepShape(static_cast<btConvexShape&>(*record->shape), math::kIdentity, from, from + delta, filter,
                          false, hit)) {
    return false;
  }
  result.distance = hit.distance;
  result.point = hit.point;
  result.normal = hit.normal;
  return true;
}

CollisionFlags CharacterController::slide(Vec3& center, Vec3 delta, float climbable) const {
  const bool horizontal = climbable < math::kInfinity;
  const float walkable = std::cos(slopeLimit_ * math::kDeg2Rad);
  CollisionFlags flags = CollisionFlags::None;
  // Each pass handles one contact; motion still left after the last pass is dropped.
  for (int i = 0; i < kSlides && math::SqrMagnitude(delta) > 1e-12f; ++i) {
    Sweep hit;
    if (!sweep(center, delta, hit)) {
      center += delta;
      break;
    }
    const float length = math::Magnitude(delta);
    const Vec3 direction = delta / length;
    // Stops one gap short of the contact. A hit at 0.003 m gives 0, not -0.002, so the capsule
    // never backs away here.
    const float travel = std::max(hit.distance - kGap, 0.0f);
    center += direction * travel;
    Vec3 normal = hit.normal;
    if (normal.y >= walkable) {
      flags = flags | CollisionFlags::Below;
    } else if (normal.y <= -0.7f) {
      flags = flags | CollisionFlags::Above;
    } else {
      flags = flags | CollisionFlags::Sides;
    }
    Vec3 rest = direction * (length - travel);
    // Flattening the normal keeps a walk from being turned upwards by a steep face. If nothing
    // horizontal remains, there is no direction to slide in and the walk ends.
    if (horizontal && (normal.y < walkable || hit.point.y > climbable)) {
      // Too steep, or too high above the feet to step onto: a wall.
      normal = math::Normalized(Vec3(normal.x, 0, normal.z));
      if (normal == Vec3(0.0f)) break;
    }
    // Removes the part of the rest that points into the surface. A rest of (1, 0, 0) against the
    // normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0), which is how walkable slopes are climbed.
    delta = rest - normal * math::Dot(rest, normal);
  }
  return flags;
}

void CharacterController::depenetrate(Vec3& center) const {
  const ColliderRecord* record = physicsRecord();
  if (!record || !record->object) return;
  btCollisionObject& object = *record->object;
  PhysicsWorld::QueryFilter filter;
  filter.mask = record->physics->settings().layerCollisionMasks[static_cast<size_t>(gameObject().layer())];
  filter.hitTriggers = false;
  filter.ignoreCollider = this;
  // The object is moved only to test for overlaps at each trial centre, so its own pose is put
  // back at the end.
  const btTransform original = object.getWorldTransform();
  for (int i = 0; i < kSlides; ++i) {
    object.setWorldTransform(bullet::ToBt(center, math::kIdentity));
    Vec3 push(0.0f);
    record->physics->overlaps(object, filter, &push);
    if (math::SqrMagnitude(push) < 1e-10f) break;
    center += push + math::Normalized(push) * kGap;
  }
  object.setWorldTransform(original);
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  Transform& t = transform();
  const float dt = world().time().deltaTime();
  const ColliderRecord* record = physicsRecord();
  // Without a collision object the whole motion is applied untested, and the state of the last
  // move is kept.
  if (!record || !record->object) {
    t.setPosition(t.position() + motion);
    return CollisionFlags::None;
  }
  Vec3 start, center;
  Quat upright;
  Vec3 scale;
  shapePose(start, upright, scale);
  center = start;
  depenetrate(center);

  const Vec3 horizontal(motion.x, 0, motion.z);
  // Taken from the pose before depenetration. With feet at 0 and a step offset of 0.3, contacts
  // above 0.305 are walls when stepping up, and above 0.005 when not.
  const float feet = start.y - ScaledCapsule(radius_, height_, 1, scale).height * 0.5f;
  const float walkable = std::cos(slopeLimit_ * math::kDeg2Rad);
  // Up by the step offset, across, then down again: low steps are climbed.
  // A step that lands on a steep contact higher than the step offset (the
  // edge of a ledge) is taken back and the move made without it.
  const Vec3 from = center;
  auto attempt = [&](bool stepUp, bool& landedSteep) {
    center = from;
    landedSteep = false;
    CollisionFlags flags = CollisionFlags::None;
    float raised = 0;
    if (stepUp) {
      Sweep ceiling;
      // A low ceiling shortens the raise: one hit at 0.1 gives 0.095. The amount is remembered so
      // that the way down can undo it.
      raised = sweep(center, Vec3(0, stepOffset_, 0), ceiling) ? std::max(ceiling.distance - kGap, 0.0f) : stepOffset_;
      center.y += raised;
    }
    // Contacts higher than the step offset above the feet are walls.
    const float climbable = feet + (stepUp ? stepOffset_ : 0.0f) + kGap;
    // Only Sides is taken from the walk; Above and Below are decided by the vertical sweeps.
    if (HasFlag(slide(center, horizontal, climbable), CollisionFlags::Sides)) flags = flags | CollisionFlags::Sides;
    if (motion.y > 0) {
      Sweep ceiling;
      if (sweep(center, Vec3(0, motion.y, 0), ceiling)) {
        center.y += std::max(ceiling.distance - kGap, 0.0f);
        flags = flags | CollisionFlags::Above;
      } else {
        center.y += motion.y;
      }
    }
    const float down = raised + std::max(-motion.y, 0.0f);
    Sweep ground;
    // Looks slightly further than it moves, so that resting on ground is seen.
    if (sweep(center, Vec3(0, -(down + 2 * kGap), 0), ground)) {
      // The extra reach only detects ground. With down at 0.4 and ground at 0.408, the capsule
      // moves 0.4, not 0.403, yet counts as grounded.
      center.y -= std::min(down, std::max(ground.distance - kGap, 0.0f));
      flags = flags | CollisionFlags::Below;
      landedSteep = raised > 0 && ground.normal.y < walkable && ground.point.y > climbable;
    } else {
      center.y -= down;
    }
    return flags;
  };
  bool landedSteep = false;
  const bool stepUp = stepOffset_ > 0 && math::SqrMagnitude(horizontal) > 0;
  CollisionFlags flags = attempt(stepUp, landedSteep);
  // The retry restarts from the same centre with raised at 0, so it cannot report a steep landing
  // again.
  if (landedSteep) flags = attempt(false, landedSteep);

  // Adds the displacement rather than assigning the centre, since the capsule may sit off the
  // transform's origin.
  t.setPosition(t.position() + (center - start));
  record->physics->placeStandalone(*this, true);
  // Measured from the distance really covered, pushes out of overlaps included, not from the
  // motion asked for.
  velocity_ = dt > 0 ? (center - start) / dt : Vec3(0.0f);
  flags_ = flags;
  grounded_ = HasFlag(flags, CollisionFlags::Below);
  return flags;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  const float dt = world().time().deltaTime();
  const float gravity = physicsRecord() ? physicsRecord()->physics->settings().gravity.y : PhysicsSettings{}.gravity.y;
  // On ground the speed restarts at one frame's gravity, which keeps pressing the capsule down so
  // that Move finds the ground again. With gravity -10 and dt 0.02 that is -0.2 m/s; in the air it
  // grows to -0.4, -0.6 and so on.
  verticalSpeed_ = grounded_ ? gravity * dt : verticalSpeed_ + gravity * dt;
  Move(Vec3(speed.x * dt, verticalSpeed_ * dt, speed.z * dt));
  if (grounded_) verticalSpeed_ = 0;
  return grounded_;
}

}  // namespace engine
