#pragma once
// Result of a ray, sphere or line cast. The pointers stay valid until the
// end of the frame (components die there at the earliest).

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // PhysicsSettings::queriesHitTriggers (true by default)
  Ignore,
  Collide,
};

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;  // along the cast, from its origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Transform* transform = nullptr;  // the body's transform, else the collider's
};

}  // namespace engine
