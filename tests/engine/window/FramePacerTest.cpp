#include "engine/window/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Frames shown after the given gaps from the previous one (the first at t=0);
// the waits asked for after each, in whole milliseconds (rounded down).
struct PacingCase {
  const char* what;
  int rate;
  std::vector<int> showAfterMs;  // gap since the previous frame was shown + its wait
  std::vector<int> waitMs;
};

TEST(FramePacerTest, WaitsOutEachSlotAndStartsOverAfterALongFrame) {
  const PacingCase cases[] = {
      {"quick frames at 60 fill each 16.7 ms slot", 60, {0, 2, 5}, {0, 14, 11}},
      {"the default rate is 60", 0, {0, 2}, {0, 14}},
      {"a negative rate is the default too", -1, {0, 4}, {0, 12}},
      {"30 a second gives 33 ms slots", 30, {0, 3}, {0, 30}},
      {"a frame late by less than a slot catches up on the next", 60, {0, 20, 2}, {0, 0, 11}},
      {"a frame late by more than a slot starts a new rhythm", 60, {0, 50, 3}, {0, 0, 13}},
  };
  for (const PacingCase& c : cases) {
    FramePacer pacer;
    Clock::time_point now{};
    for (size_t i = 0; i < c.showAfterMs.size(); ++i) {
      now += milliseconds(c.showAfterMs[i]);
      const Clock::duration wait = pacer.delayAfter(now, c.rate);
      EXPECT_EQ(std::chrono::duration_cast<milliseconds>(wait).count(), c.waitMs[i]) << c.what << ", frame " << i;
      now += wait;
    }
  }
}

TEST(FramePacerTest, SteadyFramesKeepTheTargetRateOverASecond) {
  FramePacer pacer;
  Clock::time_point now{};
  for (int frame = 0; frame <= 60; ++frame) {
    now += microseconds(3000);  // each frame takes 3 ms to draw
    now += pacer.delayAfter(now, 60);
  }
  // 60 slots of 1/60 s after the first frame (at 3 ms), give or take rounding.
  EXPECT_NEAR(std::chrono::duration<double>(now - Clock::time_point{}).count(), 1.003, 0.002);
}

}  // namespace
}  // namespace engine
