/*
 * A sphere collider whose shape and point test both take their radius from scaledRadius, so they
 * agree on how scale applies.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/ShapeUtil.h"

namespace engine {

void SphereCollider::setCenter(const Vec3& center) { setShapeSetting(center_, center); }

void SphereCollider::setRadius(float radius) { setShapeSetting(radius_, std::abs(radius)); }

// The largest axis wins, since a sphere cannot stretch: radius 0.5 at scale (1, 2, 3) gives 1.5.
float SphereCollider::scaledRadius(const Vec3& scale) const { return radius_ * std::max({scale.x, scale.y, scale.z}); }

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale) const {
  return MakeSphereShape(scaledRadius(scale));
}

bool SphereCollider::containsPoint(const Vec3& worldPoint) const {
  Vec3 scale;
  const Vec3 local = toShapeLocal(worldPoint, scale);
  const float r = scaledRadius(scale);
  return math::SqrMagnitude(local) <= r * r;
}

}  // namespace engine
