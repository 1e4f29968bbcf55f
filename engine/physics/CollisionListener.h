#pragma once
// Implemented by behaviours that want collision callbacks. After each
// physics step, behaviours on the touching collider's object (and on its
// body's object, when that is another one) receive Enter on the first step
// of contact, Stay on every later step while touching and Exit on the first
// step without contact. Contacts are found at the start of each step (before
// the bodies move), so Exit comes in the step after the one that parts them.
// A pair that ends because a collider was disabled or destroyed ends without
// Exit.

#include "engine/physics/Collision.h"

namespace engine {

class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
