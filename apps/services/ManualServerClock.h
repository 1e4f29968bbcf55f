#pragma once
// A clock that moves only when told to (tests and load runs). Thread-safe.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "apps/services/ServerClock.h"

namespace services {

class ManualServerClock : public ServerClock {
 public:
  explicit ManualServerClock(int64_t startMs = 1'700'000'000'000) : now_(startMs) {}
  int64_t nowMs() const override { return now_.load(); }
  void advance(std::chrono::milliseconds by) { now_ += by.count(); }

 private:
  std::atomic<int64_t> now_;
};

}  // namespace services
