#pragma once
// The server's clock: milliseconds since the Unix epoch. Lobby times, expiry
// and rate limits all read it, so tests can replace it with a manual clock.

#include <chrono>
#include <cstdint>

namespace services {

class ServerClock {
 public:
  virtual ~ServerClock() = default;
  virtual int64_t nowMs() const = 0;
};

// The wall clock.
class SystemServerClock : public ServerClock {
 public:
  int64_t nowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace services
