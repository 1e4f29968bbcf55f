/*
 * Keeps a list of shared routine states and, on each pass, resumes the innermost suspended
 * coroutine of those whose wait is over. A routine runs to its next wait, then is left listed,
 * finished or torn down. Stopping a running routine only flags it, and resume() destroys its
 * frames once control comes back. Dead entries stay in the list until compact() removes them.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { stopAll(); }

RoutineId RoutineScheduler::start(Routine routine, Behaviour* owner, bool isInvoke) {
  if (!routine.valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->world = &world_;
  Routine::Handle h = routine.release();
  h.promise().state = state.get();
  state->root = h;
  state->rootPromise = &h.promise();
  state->leaf = h;
  state->owner = owner;
  if (owner) state->ownerAnchor = owner->anchor();
  state->isInvoke = isInvoke;
  // Listed before the first resume, so that stopOwnedBy() called from the routine's opening
  // stretch finds it.
  routines_.push_back(state);
  RoutineId id(state);
  resume(state);
  return id;
}

void RoutineScheduler::stop(const RoutineId& id) {
  if (auto s = id.state().lock()) {
    s->cancelled = true;
    // A routine may stop itself; its frame is executing then and must outlive the call.
    if (!s->running) destroyFrames(*s);
  }
}

void RoutineScheduler::stopOwnedBy(const Behaviour* owner, bool includeInvokes, bool routines) {
  for (auto& s : routines_) {
    if (s->owner != owner || s->cancelled || s->finished) continue;
    // Each flag governs one kind: includeInvokes true with routines false stops invokes alone.
    if (s->isInvoke ? !includeInvokes : !routines) continue;
    s->cancelled = true;
    if (!s->running) destroyFrames(*s);
  }
}

bool RoutineScheduler::hasInvokes(const Behaviour* owner) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& s) {
    return s->owner == owner && s->isInvoke && !s->finished && !s->cancelled;
  });
}

bool RoutineScheduler::ready(RoutineState& s, bool fixedPass) {
  using Wait = RoutineState::Wait;
  if (s.finished || s.cancelled || s.running) return false;
  if (fixedPass) return s.wait == Wait::FixedStep;
  const Time& time = world_.time();
  // A wait noted in frame 10 can end from frame 11 on, even one of zero seconds.
  const bool laterFrame = time.frameCount() > s.frame;
  switch (s.wait) {
    case Wait::Ready: return true;
    case Wait::NextFrame: return laterFrame;
    case Wait::GameTime: return laterFrame && time.time() >= s.until;
    case Wait::RealTime: return laterFrame && time.unscaledTime() >= s.until;
    case Wait::Until: return laterFrame && conditionHolds(s);
    // A throwing predicate also makes conditionHolds() return false, which here would read as
    // "wait over"; the cancelled test keeps the destroyed routine from being resumed.
    case Wait::While: return laterFrame && !conditionHolds(s) && !s.cancelled;
    case Wait::FixedStep: return false;
    case Wait::External: return false;
  }
  return false;
}

bool RoutineScheduler::conditionHolds(RoutineState& s) {
  if (!s.predicate) return false;
  try {
    return s.predicate();
  } catch (const std::exception& e) {
    reportFailure(s, std::string("wait condition failed, routine stopped: ") + e.what());
  } catch (...) {
    reportFailure(s, "wait condition failed, routine stopped: unknown exception");
  }
  s.cancelled = true;
  destroyFrames(s);
  return false;
}

void RoutineScheduler::reportFailure(const RoutineState& s, const std::string& what) {
  std::string where = "routine";
  // The owner pointer may outlive its object, so it is read only while the anchor still has a
  // target.
  if (s.owner && s.ownerAnchor && s.ownerAnchor->target) where = s.owner->typeName() + " routine";
  world_.log().error(where + ": " + what);
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& state) {
  RoutineState& s = *state;
  // Reset before resuming, because the coroutine may record its next wait during the call.
  s.wait = RoutineState::Wait::Ready;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  // Tested before cancelled, so a routine that was stopped but still ran to its end gets its
  // exception logged.
  if (s.finished || s.root.done()) {
    s.finished = true;
    finish(s);
  } else if (s.cancelled) {
    destroyFrames(s);
  }
}

void RoutineScheduler::finish(RoutineState& s) {
  // The exception lives in the coroutine frame, so it must be reported before destroyFrames().
  if (s.rootPromise && s.rootPromise->error) {
    try {
      std::rethrow_exception(s.rootPromise->error);
    } catch (const std::exception& e) {
      reportFailure(s, e.what());
    } catch (...) {
      reportFailure(s, "unknown exception");
    }
  }
  destroyFrames(s);
}

void RoutineScheduler::destroyFrames(RoutineState& s) {
  if (s.root) {
    // The handles are cleared first: destructors of the frame's locals may call stop() again,
    // which then finds no root and does not destroy twice.
    auto root = std::exchange(s.root, {});
    s.rootPromise = nullptr;
    s.leaf = {};
    s.predicate = nullptr;
    root.destroy();
  }
}

void RoutineScheduler::runFramePass() {
  // Routines started during the pass wait for the next one (their frame is now).
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // A copy of the pointer, since the resumed routine may start others and make the vector
    // reallocate.
    auto s = routines_[i];
    if (ready(*s, false)) resume(s);
  }
  compact();
}

// Does not compact: entries that end here are skipped by ready() until the next frame pass removes
// them.
void RoutineScheduler::runFixedPass() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (ready(*s, true)) resume(s);
  }
}

void RoutineScheduler::compact() {
  std::erase_if(routines_, [](const auto& s) { return (s->finished || s->cancelled) && !s->running && !s->root; });
}

void RoutineScheduler::stopAll() {
  for (auto& s : routines_) {
    s->cancelled = true;
    if (!s->running) destroyFrames(*s);
  }
  compact();
}

}  // namespace engine
