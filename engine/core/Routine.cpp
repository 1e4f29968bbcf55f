/*
 * Connects co_await to the scheduler through the RoutineState that a root routine and its nested
 * children share. A wait records there which coroutine to resume and what must hold first, then
 * control returns to the scheduler. Awaiting a child switches straight into it, and its end
 * switches straight back to the parent. The promise's state pointer must be set before a routine
 * first runs, because the waits dereference it.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {

RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

void SetWait(Routine::Handle h, RoutineState::Wait wait) {
  RoutineState& s = StateOf(h);
  // The waiting coroutine may be a nested child; resuming the root instead would skip past the
  // child it awaits.
  s.leaf = h;
  s.wait = wait;
  s.predicate = nullptr;
  s.frame = s.world->time().frameCount();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // The child's frame stays suspended at its end, so the parent can still read its error; the
  // Routine object that owns the handle destroys it.
  if (p.parent) {
    p.state->leaf = p.parent;
    return p.parent;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  cp.state = parent.promise().state;
  cp.parent = parent;
  cp.state->leaf = child;
  cp.state->wait = RoutineState::Wait::Ready;
  return child;
}

void Routine::ChildAwaiter::await_resume() const {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, RoutineState::Wait::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineState::Wait::GameTime);
  RoutineState& s = StateOf(h);
  // A wait of 0.5 begun at game time 10.0 ends on the first later frame at or past 10.5.
  s.until = s.world->time().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineState::Wait::RealTime);
  RoutineState& s = StateOf(h);
  s.until = s.world->time().unscaledTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  // Must come before the predicate is stored, since SetWait clears it.
  SetWait(h, RoutineState::Wait::Until);
  StateOf(h).predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
  SetWait(h, RoutineState::Wait::While);
  StateOf(h).predicate = std::move(predicate);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineState::Wait::FixedStep);
}

std::function<void()> SuspendUntilNotified(Routine::Handle h) {
  SetWait(h, RoutineState::Wait::External);
  RoutineState& s = StateOf(h);
  // The scheduler owns the state; find our shared_ptr through the world's
  // scheduler would be costly, so the notifier holds a weak flag instead.
  auto token = std::make_shared<RoutineState*>(&s);
  // An External wait never evaluates this; it exists to keep the token alive.
  s.predicate = [token] { return false; };
  std::weak_ptr<RoutineState*> weak = token;
  // The predicate owns the token; when the routine dies (or moves on and
  // replaces the predicate) the token dies and the notifier does nothing.
  return [weak] {
    if (auto t = weak.lock()) {
      RoutineState* state = *t;
      // Only marks the routine; the next frame pass resumes it. A repeated call finds the wait
      // changed and does nothing.
      if (state->wait == RoutineState::Wait::External) state->wait = RoutineState::Wait::Ready;
    }
  };
}

bool RoutineId::running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->cancelled;
}

}  // namespace engine
