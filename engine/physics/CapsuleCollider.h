#pragma once
// A capsule: centre in local space, radius, total height (caps included) and
// the local axis it lies along (0 = x, 1 = y, 2 = z). The height scales with
// that axis, the radius with the larger of the other two.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(GameObject& owner) : Collider(owner) {}

  Vec3 center() const { return center_; }
  void setCenter(const Vec3& center);
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  void setDirection(int axis);  // clamped to 0..2

 protected:
  std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
  Vec3 localCenter() const override { return center_; }
  bool containsPoint(const Vec3& worldPoint) const override;

 private:
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
