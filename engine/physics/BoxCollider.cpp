/*
 * Builds a box from the absolute world scale and tests points against the same scaled half size,
 * so both agree.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeUtil.h"

namespace engine {

void BoxCollider::setCenter(const Vec3& center) { setShapeSetting(center_, center); }

void BoxCollider::setSize(const Vec3& size) { setShapeSetting(size_, glm::abs(size)); }

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale) const {
  return MakeBoxShape(size_ * scale * 0.5f);
}

bool BoxCollider::containsPoint(const Vec3& worldPoint) const {
  Vec3 scale;
  const Vec3 local = toShapeLocal(worldPoint, scale);
  // toShapeLocal undoes the rotation but not the scale, so the scale goes in here: size 2 at scale
  // 3 gives 3.
  const Vec3 half = size_ * scale * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

}  // namespace engine
