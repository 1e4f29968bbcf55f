#pragma once
// Conversions between the engine's glm types and Bullet's (internal to the
// physics module). Bullet's maths does not depend on handedness, so vectors
// and rotations carry over component by component.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::bullet
