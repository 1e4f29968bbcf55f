#pragma once
// Counts network ticks at a fixed rate from real frame time.

namespace engine {

class TickClock {
 public:
  TickClock(double rate, int maxPerFrame);
  // Adds a frame's real time; returns the ticks due (at most maxPerFrame;
  // time beyond that is dropped so a stall does not cause a burst).
  int advance(double realDelta);
  double interval() const { return interval_; }

 private:
  double interval_;
  int maxPerFrame_;
  double accumulated_ = 0;
};

}  // namespace engine
