/*
 * Turns delayed and repeating calls into coroutines and hands them, like the behaviour's own
 * routines, to the World's routine scheduler with this behaviour as owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

namespace {

Routine DelayedCall(std::function<void()> call, float delay) {
  co_await WaitForSeconds{delay};
  call();
}

Routine RepeatingCall(std::function<void()> call, float delay, float rate) {
  co_await WaitForSeconds{delay};
  while (true) {
    call();
    co_await WaitForSeconds{rate};
  }
}

}  // namespace

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().refreshComponent(*this);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    world().log().warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
    // The routine is dropped unstarted and the caller gets a default id.
    return {};
  }
  return world().routines().start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const RoutineId& id) { world().routines().stop(id); }

void Behaviour::StopAllCoroutines() { world().routines().stopOwnedBy(this, false); }

void Behaviour::Invoke(std::function<void()> call, float delay) {
  world().routines().start(DelayedCall(std::move(call), delay), this, true);
}

void Behaviour::InvokeRepeating(std::function<void()> call, float delay, float rate) {
  world().routines().start(RepeatingCall(std::move(call), delay, rate), this, true);
}

void Behaviour::CancelInvoke() { world().routines().stopOwnedBy(this, true, false); }

bool Behaviour::IsInvoking() const { return world().routines().hasInvokes(this); }

}  // namespace engine
