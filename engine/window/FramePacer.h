#pragma once
// Holds a window's frames to a target rate. Vertical sync cannot be relied
// on (a virtual display or a driver that ignores the swap interval presents
// at once), so after each shown frame the runner waits out the rest of the
// frame's slot instead of spinning a core. The slots keep a steady rhythm;
// a frame that overran its slot by more than a whole period starts a new
// rhythm from now rather than racing to catch up.

#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDefaultFrameRate = 60;

  // How long to wait after a frame shown at `now`. `targetFrameRate` of 0 or
  // below (the platform default) means kDefaultFrameRate.
  Clock::duration delayAfter(Clock::time_point now, int targetFrameRate);

 private:
  bool started_ = false;
  Clock::time_point deadline_{};
};

}  // namespace engine
