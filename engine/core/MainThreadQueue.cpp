/*
 * Collects work under a mutex and runs it in batches outside the lock.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

bool MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  pending_.push_back(std::move(work));
  return true;
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // The lock is released here, so work may post again; that lands in the next drain.
  for (auto& work : batch) work();
}

void MainThreadQueue::close() {
  // Declared before the lock, so dropped work is destroyed after the mutex is released.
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
