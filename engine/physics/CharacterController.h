#pragma once
// An upright capsule moved by code: Move sweeps it through the scene,
// sliding along what it hits, climbing steps up to stepOffset and walkable
// slopes up to slopeLimit; steeper surfaces act as walls. It is not pushed by
// bodies; dynamic bodies collide with it, and it counts as a body for
// trigger pairs. The capsule keeps world axes whatever the rotation.
//
// skinWidth and minMoveDistance are kept; the sweep keeps a fixed 5 mm gap
// and moves of any length are made.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class CharacterController : public Collider {
 public:
  explicit CharacterController(GameObject& owner) : Collider(owner) {}

  // ---- Shape and movement settings ----
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& center);
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  float slopeLimit() const { return slopeLimit_; }  // degrees
  void setSlopeLimit(float degrees) { slopeLimit_ = math::Clamp(degrees, 0.0f, 180.0f); }
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float offset) { stepOffset_ = offset > 0 ? offset : 0; }
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float width) { skinWidth_ = width > 0 ? width : 0; }
  float minMoveDistance() const { return minMoveDistance_; }
  void setMinMoveDistance(float distance) { minMoveDistance_ = distance > 0 ? distance : 0; }

  // ---- Movement ----
  // Moves by `motion` (metres), sliding along obstacles.
  CollisionFlags Move(const Vec3& motion);
  // Moves at a horizontal speed (m/s; y ignored) for this frame's delta time,
  // with gravity added; returns whether it stands on ground.
  bool SimpleMove(const Vec3& speed);

  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // Velocity of the last move.
  Vec3 velocity() const { return velocity_; }

 protected:
  std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
  Vec3 localCenter() const override { return center_; }
  bool containsPoint(const Vec3& worldPoint) const override;
  bool canJoinBody() const override { return false; }
  bool keepsUpright() const override { return true; }
  bool actsAsBody() const override { return true; }

 private:
  struct Sweep;
  // Sweeps the capsule from `from` by `delta`; true on a blocking hit.
  bool sweep(const Vec3& from, const Vec3& delta, Sweep& result) const;
  // Moves `center` by `delta`, sliding up to a few times; returns the flags
  // met. A finite `climbable` height makes it a walk: steep surfaces and
  // contacts above that height stop it like walls.
  CollisionFlags slide(Vec3& center, Vec3 delta, float climbable) const;
  // Pushes the capsule out of what it overlaps.
  void depenetrate(Vec3& center) const;

  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;

  // Runtime state
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_{0, 0, 0};
  float verticalSpeed_ = 0;
};

}  // namespace engine
