/*
 * Passes radius, height and axis through ScaledCapsule for both the Bullet shape and the point
 * test, so the two describe one capsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ShapeUtil.h"

namespace engine {

void CapsuleCollider::setCenter(const Vec3& center) { setShapeSetting(center_, center); }

void CapsuleCollider::setRadius(float radius) { setShapeSetting(radius_, std::abs(radius)); }

void CapsuleCollider::setHeight(float height) { setShapeSetting(height_, std::abs(height)); }

// An index outside the range goes to the nearest axis, so 5 becomes 2, and a clamped value equal
// to the current one rebuilds nothing.
void CapsuleCollider::setDirection(int axis) { setShapeSetting(direction_, math::Clamp(axis, 0, 2)); }

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale) const {
  const CapsuleDims dims = ScaledCapsule(radius_, height_, direction_, scale);
  return MakeCapsuleShape(dims, direction_);
}

bool CapsuleCollider::containsPoint(const Vec3& worldPoint) const {
  Vec3 scale;
  const Vec3 local = toShapeLocal(worldPoint, scale);
  return CapsuleContains(ScaledCapsule(radius_, height_, direction_, scale), direction_, local);
}

}  // namespace engine
