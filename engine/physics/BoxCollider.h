#pragma once
// A box: centre and size in the object's local space (scaled with it).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(GameObject& owner) : Collider(owner) {}

  Vec3 center() const { return center_; }
  void setCenter(const Vec3& center);
  Vec3 size() const { return size_; }
  void setSize(const Vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
  Vec3 localCenter() const override { return center_; }
  bool containsPoint(const Vec3& worldPoint) const override;

 private:
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
