#pragma once
// The time a relay driver runs on: a monotonic clock for its timers and the
// wall clock its bind counters start from (they must rise across every
// driver that ever binds a slot, restarts included). Tests give a manual one.

#include <chrono>
#include <cstdint>

namespace engine::relay {

class RelayClock {
 public:
  virtual ~RelayClock() = default;
  // Seconds on a clock that never goes back.
  virtual double now() const = 0;
  // Microseconds since the Unix epoch.
  virtual uint64_t wallMicros() const = 0;
};

class SystemRelayClock : public RelayClock {
 public:
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  uint64_t wallMicros() const override {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
  }
};

}  // namespace engine::relay
