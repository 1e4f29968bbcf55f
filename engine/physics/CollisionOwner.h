#pragma once
// What a Bullet collision object stands for (internal to the physics
// module); every object the module adds carries one as its user pointer.

#include <cstddef>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

struct CollisionOwner {
  Rigidbody* body = nullptr;                         // the body this object is, or moves with
  Collider* single = nullptr;                        // the collider of a standalone object
  const std::vector<Collider*>* children = nullptr;  // a body's compound children by child index
  bool dynamic = false;                              // a simulated, non-kinematic body
  bool bodyLike = false;                             // counts as a body for trigger pairs
  bool trigger = false;

  // The collider behind a contact or hit on child `childIndex`.
  Collider* collider(int childIndex) const {
    if (single) return single;
    if (!children || children->empty()) return nullptr;
    if (children->size() == 1) return children->front();
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= children->size()) return nullptr;
    return (*children)[static_cast<size_t>(childIndex)];
  }
};

}  // namespace engine
