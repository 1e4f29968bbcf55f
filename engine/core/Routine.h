#pragma once
// Resumable routines: C++20 coroutines run by the World's scheduler.
//
//   Routine Blink(float period) {
//     while (true) { Toggle(); co_await WaitForSeconds(period); }
//   }
//   StartCoroutine(Blink(0.5f));
//
// A routine runs synchronously up to its first wait when started. It can
// await the next frame, seconds of game time (stopped by timeScale 0), seconds
// of real time, a predicate (checked once per frame), the next physics step,
// a Task, or another Routine (run as a child; its exception rethrows in the
// parent). Waits resume at the earliest on the next frame's routine pass,
// except the physics-step wait, which resumes after the next fixed step.
//
// Routines started by a behaviour end when its object is destroyed or
// deactivated. An exception escaping a routine is logged with its owner and
// ends that routine only. Coroutine functions must take their parameters by
// value: references would dangle once the caller returns.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class World;
struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  // Awaiting a routine runs it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{handle_}; }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the frame over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// ---- What a routine can wait for ----

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends until `notify` is called (from the main thread). Used by Task.
// The routine may die meanwhile; notify then does nothing.
std::function<void()> SuspendUntilNotified(Routine::Handle h);

// Identifies a running routine so it can be stopped.
class RoutineId {
 public:
  RoutineId() = default;
  explicit RoutineId(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool running() const;
  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
