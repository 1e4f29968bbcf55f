#pragma once
// A component with an enabled flag and the per-frame callbacks.
//
// Frame order (see World): fixed steps (FixedUpdate, then physics) -> UI
// events -> Update -> routines -> animation -> LateUpdate -> OnGUI -> end of
// frame. Start runs once before the first FixedUpdate or Update after the
// behaviour was first enabled and active, never inside the call that created
// it, so fields written right after instantiating are seen by it. Within one
// object, components start in their order.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool enabledSelf() const override { return enabled_; }
  bool hasStarted() const { return started_; }

  // Routines owned by this behaviour: they stop when its object is destroyed
  // or deactivated (not when the behaviour is disabled).
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineId& id);
  void StopAllCoroutines();

  // Calls `call` after `delay` seconds of game time (and then every `rate`
  // seconds for the repeating form) unless cancelled or the object dies.
  void Invoke(std::function<void()> call, float delay);
  void InvokeRepeating(std::function<void()> call, float delay, float rate);
  void CancelInvoke();
  bool IsInvoking() const;

  // Application events, raised on every awake behaviour of an active object.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  explicit Behaviour(GameObject& owner) : Component(owner) {}

 protected:
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}

 private:
  friend class World;
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  size_t listIndex_ = 0;
};

}  // namespace engine
