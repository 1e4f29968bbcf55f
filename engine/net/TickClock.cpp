#include "engine/net/TickClock.h"

#include <algorithm>

namespace engine {

TickClock::TickClock(double rate, int maxPerFrame)
    : interval_(1.0 / std::clamp(rate, 1.0, 1000.0)), maxPerFrame_(std::max(1, maxPerFrame)) {}

int TickClock::advance(double realDelta) {
  if (realDelta > 0) accumulated_ += realDelta;
  int due = 0;
  // The small slack keeps a frame of exactly one interval from missing its tick to rounding.
  while (accumulated_ + 1e-9 >= interval_ && due < maxPerFrame_) {
    accumulated_ -= interval_;
    ++due;
  }
  if (due == maxPerFrame_) accumulated_ = std::min(accumulated_, interval_);
  if (accumulated_ < 0) accumulated_ = 0;
  return due;
}

}  // namespace engine
