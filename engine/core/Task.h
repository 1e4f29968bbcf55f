#pragma once
// The result of an asynchronous operation (a service call), completed on the
// World's main thread.
//
// A producer keeps a TaskSource and completes it on the main thread (worker
// threads post the completion through MainThreadQueue). Consumers await the
// Task from a routine (`auto lobby = co_await lobbies.Create(...)`, which
// rethrows the failure) or attach a callback with then(). A task completes
// once; later completions are ignored.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

struct Unit {};

template <class T>
class Task {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, Unit, T>;

  struct State {
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;
    std::vector<std::function<void()>> waiters;

    // Runs every waiter, even when one throws (a continuation reading a dead
    // handle, say); the first failure is then rethrown to the completer, which
    // on the main-thread queue is logged.
    void complete() {
      done = true;
      auto w = std::move(waiters);
      waiters.clear();
      std::exception_ptr failure;
      for (auto& f : w) {
        try {
          f();
        } catch (...) {
          if (!failure) failure = std::current_exception();
        }
      }
      if (failure) std::rethrow_exception(failure);
    }
  };

  Task() : state_(std::make_shared<State>()) {}
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  static Task fromValue(Value value) {
    Task t;
    t.state_->value = std::move(value);
    t.state_->done = true;
    return t;
  }
  static Task fromException(std::exception_ptr error) {
    Task t;
    t.state_->error = std::move(error);
    t.state_->done = true;
    return t;
  }

  bool isDone() const { return state_->done; }
  bool isFaulted() const { return state_->done && state_->error; }
  std::exception_ptr exception() const { return state_->error; }
  // The value; rethrows the failure; throws std::logic_error when not done.
  const Value& result() const {
    if (!state_->done) throw std::logic_error("task result read before completion");
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }

  // Calls `callback` on the main thread once the task is done (at once if it
  // is). A callback that throws does not keep the task's other waiters from running.
  void then(std::function<void(const Task&)> callback) const {
    if (state_->done) {
      callback(*this);
      return;
    }
    Task self = *this;
    state_->waiters.push_back([self, cb = std::move(callback)] { cb(self); });
  }

  // Awaiting from a routine.
  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(Routine::Handle h) { state_->waiters.push_back(SuspendUntilNotified(h)); }
  Value await_resume() const {
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }

  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

template <class T>
class TaskSource {
 public:
  using Value = typename Task<T>::Value;

  Task<T> task() const { return Task<T>(state_); }

  // Main thread only. Returns false when the task was already complete.
  // Rethrows the first failure of a continuation, after every waiter ran.
  bool setValue(Value value = Value{}) {
    if (state_->done) return false;
    state_->value = std::move(value);
    state_->complete();
    return true;
  }
  bool setException(std::exception_ptr error) {
    if (state_->done) return false;
    state_->error = std::move(error);
    state_->complete();
    return true;
  }

 private:
  std::shared_ptr<typename Task<T>::State> state_ = std::make_shared<typename Task<T>::State>();
};

}  // namespace engine
