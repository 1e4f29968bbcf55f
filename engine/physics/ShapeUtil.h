#pragma once
// Shape construction and geometry helpers shared by the colliders (internal
// to the physics module).

#include <memory>

#include "engine/physics/BulletConvert.h"

namespace engine {

struct CapsuleDims {
  float radius = 0;
  float height = 0;  // total, caps included; at least 2 * radius
};

// A box of these half extents, its margin kept inside small boxes.
std::unique_ptr<btCollisionShape> MakeBoxShape(const Vec3& halfExtents);
std::unique_ptr<btCollisionShape> MakeSphereShape(float radius);
// A capsule along local axis 0 (x), 1 (y) or 2 (z).
std::unique_ptr<btCollisionShape> MakeCapsuleShape(const CapsuleDims& dims, int axis);

// Capsule dimensions at an absolute scale.
CapsuleDims ScaledCapsule(float radius, float height, int axis, const Vec3& scale);
// Whether a point in the capsule's centred frame lies inside it.
bool CapsuleContains(const CapsuleDims& dims, int axis, const Vec3& local);

// Where the segment `from` -> `to`, in a box's own frame, enters the box of
// these half extents: the fraction along the segment and the outward face
// normal. False when it misses or starts inside (or on the surface).
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents, btScalar& fraction,
                      btVector3& normal);

// Volume of a convex primitive shape (box, sphere, capsule); 0 for others.
float ShapeVolume(const btCollisionShape& shape);

}  // namespace engine
