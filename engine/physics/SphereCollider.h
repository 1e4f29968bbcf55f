#pragma once
// A sphere: centre in local space and radius, scaled by the largest axis of
// the object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(GameObject& owner) : Collider(owner) {}

  Vec3 center() const { return center_; }
  void setCenter(const Vec3& center);
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
  Vec3 localCenter() const override { return center_; }
  bool containsPoint(const Vec3& worldPoint) const override;

 private:
  float scaledRadius(const Vec3& scale) const;

  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace engine
