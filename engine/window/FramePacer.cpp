/*
 * Advances one stored deadline by a period per call and returns the time left.
 */
#include "engine/window/FramePacer.h"

namespace engine {

FramePacer::Clock::duration FramePacer::delayAfter(Clock::time_point now, int targetFrameRate) {
  const int rate = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  if (!started_) {
    started_ = true;
    deadline_ = now;
    return Clock::duration::zero();
  }
  deadline_ += period;
  if (now >= deadline_) {
    // At 50 fps, 15 ms late keeps the old deadline, so the next wait shortens; 25 ms late resets
    // it.
    if (now - deadline_ > period) deadline_ = now;
    return Clock::duration::zero();
  }
  return deadline_ - now;
}

}  // namespace engine
