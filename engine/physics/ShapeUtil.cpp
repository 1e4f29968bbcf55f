/*
 * Builds Bullet's primitive shapes with a minimum size and answers geometric questions about
 * boxes, spheres and capsules without using a collision world. The functions share no state.
 * Capsule dimensions should come from ScaledCapsule, which ensures the height that CapsuleContains
 * relies on.
 */
#include "engine/physics/ShapeUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {
constexpr float kMinExtent = 1e-4f;
// Boxes with a smallest half extent of 0.2 or more get this margin; at 0.05 it shrinks to 0.01.
constexpr float kDefaultMargin = 0.04f;
}  // namespace

std::unique_ptr<btCollisionShape> MakeBoxShape(const Vec3& halfExtents) {
  const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
  // The margin lies inside the box; keep it well inside small ones.
  box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

std::unique_ptr<btCollisionShape> MakeSphereShape(float radius) {
  return std::make_unique<btSphereShape>(std::max(radius, kMinExtent));
}

std::unique_ptr<btCollisionShape> MakeCapsuleShape(const CapsuleDims& dims, int axis) {
  const float radius = std::max(dims.radius, kMinExtent);
  // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. At 0 the
  // capsule is a sphere.
  const float cylinder = std::max(dims.height - 2 * radius, 0.0f);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

CapsuleDims ScaledCapsule(float radius, float height, int axis, const Vec3& scale) {
  const int a = math::Clamp(axis, 0, 2);
  const float along = scale[a];
  const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  CapsuleDims dims;
  dims.radius = radius * across;
  // Radius 0.5 and height 2 along y at scale (3, 1, 2) give radius 1.5, so the height grows from 2
  // to 3.
  dims.height = std::max(height * along, 2 * dims.radius);
  return dims;
}

bool CapsuleContains(const CapsuleDims& dims, int axis, const Vec3& local) {
  const int a = math::Clamp(axis, 0, 2);
  // Never negative while height is at least 2 * radius; otherwise the clamp below would get
  // reversed bounds.
  const float halfSegment = dims.height * 0.5f - dims.radius;
  Vec3 closest(0.0f);
  closest[a] = math::Clamp(local[a], -halfSegment, halfSegment);
  return math::SqrMagnitude(local - closest) <= dims.radius * dims.radius;
}

// Clips the segment against each pair of faces and keeps the latest entry and earliest exit. From
// x = -3 to 1 through a half extent of 1, it enters at 0.5 with normal -x.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents, btScalar& fraction,
                      btVector3& normal) {
  const btVector3 delta = to - from;
  btScalar enter = 0;
  btScalar exit = 1;
  int enterAxis = -1;
  for (int a = 0; a < 3; ++a) {
    if (delta[a] == 0) {  // parallel to this pair of faces
      if (std::abs(from[a]) > halfExtents[a]) return false;
      continue;
    }
    btScalar in = (-halfExtents[a] - from[a]) / delta[a];
    btScalar out = (halfExtents[a] - from[a]) / delta[a];
    if (in > out) std::swap(in, out);
    // Strictly greater, so a start inside or on the surface leaves enterAxis at -1 and reports no
    // entry.
    if (in > enter) {
      enter = in;
      enterAxis = a;
    }
    exit = std::min(exit, out);
    if (enter > exit) return false;
  }
  if (enterAxis < 0) return false;
  fraction = enter;
  normal.setZero();
  normal[enterAxis] = delta[enterAxis] > 0 ? -1 : 1;
  return true;
}

float ShapeVolume(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8.0f * half.x() * half.y() * half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.0f / 3.0f * math::kPi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      // The X and Z capsules derive from btCapsuleShape and share its type, so one cast serves
      // every axis.
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const float r = capsule.getRadius();
      return math::kPi * r * r * (2.0f * capsule.getHalfHeight()) + 4.0f / 3.0f * math::kPi * r * r * r;
    }
    default:
      return 0.0f;
  }
}

}  // namespace engine
