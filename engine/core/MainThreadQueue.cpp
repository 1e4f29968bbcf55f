/*
 * Takes closures from posting threads and runs them on the thread that drains; one mutex guards
 * both the pending list and the closed flag.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  pending_.push_back(std::move(work));
  return true;
}

void MainThreadQueue::drain(Log& log) {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // The swap lets work run unlocked, so an item may itself call post(); what it posts waits for
    // the next drain.
    batch.swap(pending_);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      log.error(std::string("main-thread work failed: ") + e.what());
    } catch (...) {
      log.error("main-thread work failed: unknown exception");
    }
  }
}

void MainThreadQueue::close() {
  // Declared before the lock so that it is destroyed after the unlock: destructors of dropped
  // closures may then use the queue without deadlocking.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(pending_);
}

bool MainThreadQueue::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace engine
