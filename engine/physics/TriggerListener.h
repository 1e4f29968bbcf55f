#pragma once
// Implemented by behaviours that want trigger callbacks, with the other
// collider. Both sides of a trigger pair receive them (on the collider's
// object and on its body's object), after each physics step, with the same
// Enter/Stay/Exit rules as collisions. A pair needs a rigid body or a
// character controller on at least one side.

namespace engine {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
