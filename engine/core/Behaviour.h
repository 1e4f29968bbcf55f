#pragma once
// A component with an enabled flag and the per-frame callbacks.
//
// Frame order (see World): fixed steps (FixedUpdate, then physics) -> UI
// events -> Update -> routines -> animation -> LateUpdate -> OnGUI -> end of
// frame. Start runs once before the first FixedUpdate or Update after the
// behaviour was first enabled and active, never inside the call that created
// it, so fields written right after instantiating are seen by it. Within one
// object, components start in their order.

#include <array>
#include <cstdint>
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
  // The per-frame callbacks' defaults do nothing but tell the World that
  // this behaviour has no such callback, so later frames pass it over.
  virtual void Start() {}
  virtual void FixedUpdate() { markPhaseUnused(kFixedUpdatePhase); }
  virtual void Update() { markPhaseUnused(kUpdatePhase); }
  virtual void LateUpdate() { markPhaseUnused(kLateUpdatePhase); }
  virtual void OnGUI() { markPhaseUnused(kOnGUIPhase); }

 private:
  friend class World;
  enum Phase : uint8_t { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kOnGUIPhase, kPhaseCount };
  void markPhaseUnused(Phase phase) { unusedPhases_ = static_cast<uint8_t>(unusedPhases_ | (1u << phase)); }
  bool phaseUnused(Phase phase) const { return (unusedPhases_ >> phase) & 1u; }

  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  uint8_t unusedPhases_ = 0;
  size_t listIndex_ = 0;
  std::array<size_t, kPhaseCount> phaseIndex_{};  // slot in the World's list of each callback
};

}  // namespace engine
