#pragma once
// What a collision callback receives, seen from the receiving collider. The
// pointers stay valid for the duration of the callback.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};   // unit, pointing toward the receiving collider
  float separation = 0;   // negative while penetrating
  Vec3 impulse{0, 0, 0};  // applied to the receiver at this point in the last step
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its attached body, if any
  GameObject* gameObject = nullptr;  // its object
  Transform* transform = nullptr;    // the body's transform, else the collider's
  std::vector<ContactPoint> contacts;
  Vec3 impulse{0, 0, 0};  // sum of the contact impulses on the receiver
  // The other body's velocity minus the receiver's, both taken before the step.
  Vec3 relativeVelocity{0, 0, 0};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
