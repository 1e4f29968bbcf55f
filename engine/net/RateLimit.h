#pragma once
// At most `limit` events in each window of `window` seconds of real time. A
// window opens with the first event after the previous one closed.

namespace engine {

class RateLimit {
 public:
  RateLimit(int limit, double window) : limit_(limit), window_(window) {}
  // Records one event at real time `now`; false when it is over the limit.
  bool admit(double now);
  // Events refused since the last call (then reset to zero).
  int takeRefused();

 private:
  int limit_;
  double window_;
  double windowStart_ = 0;
  int count_ = 0;
  int refused_ = 0;
};

}  // namespace engine
