#include <gtest/gtest.h>

#include "engine/net/TransformInterpolator.h"

using namespace engine;

namespace {

constexpr double kTick = 1.0 / 30.0;
constexpr double kDelay = 0.1;
constexpr double kFrame = 1.0 / 60.0;

TransformInterpolator::Pose at(float x) {
  TransformInterpolator::Pose p;
  p.position = Vec3(x, 0, 0);
  return p;
}

struct TransformInterpolatorTest : ::testing::Test {
  TransformInterpolator buffer{kDelay, kTick};
  double senderTime = 10;
  // The sender moving one unit per tick, sending every tick, one frame of ours per half tick.
  std::vector<float> run(int ticks, float fromX) {
    std::vector<float> shown;
    for (int i = 1; i <= ticks; ++i) {
      senderTime += kTick;
      buffer.push(senderTime, at(fromX + float(i)));
      shown.push_back(buffer.advance(kFrame).position.x);
      shown.push_back(buffer.advance(kFrame).position.x);
    }
    return shown;
  }
};

TEST_F(TransformInterpolatorTest, ShowsTheResetPoseUntilStatesArrive) {
  buffer.reset(at(4));
  EXPECT_EQ(buffer.advance(kFrame).position.x, 4);
  EXPECT_EQ(buffer.advance(1.0).position.x, 4);
}

TEST_F(TransformInterpolatorTest, PlaysSmoothlyBehindTheNewestAndSettlesOnIt) {
  buffer.reset(at(0));
  const std::vector<float> shown = run(30, 0);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
  // About delay / tick = 3 states behind the newest (30) once running, and between states, not on them.
  EXPECT_GT(shown.back(), 25.5f);
  EXPECT_LT(shown.back(), 28.5f);
  bool between = false;
  for (float x : shown) between = between || (x != std::floor(x));
  EXPECT_TRUE(between);
  // No new states: playback reaches the newest exactly and holds it.
  for (int i = 0; i < 30; ++i) buffer.advance(kFrame);
  EXPECT_EQ(buffer.advance(kFrame).position.x, 30);
}

TEST_F(TransformInterpolatorTest, AStateNotNewerThanTheNewestIsIgnored) {
  buffer.reset(at(0));
  run(5, 0);
  EXPECT_FALSE(buffer.push(senderTime, at(100)));
  EXPECT_FALSE(buffer.push(senderTime - 3 * kTick, at(100)));
  for (int i = 0; i < 60; ++i) buffer.advance(kFrame);
  EXPECT_EQ(buffer.advance(kFrame).position.x, 5);
}

TEST_F(TransformInterpolatorTest, AJumpShowsItsPoseAtOnceAndNothingOlder) {
  buffer.reset(at(0));
  run(10, 0);
  buffer.jump(senderTime + kTick, at(500));
  EXPECT_EQ(buffer.size(), 1u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(buffer.advance(kFrame).position.x, 500);
}

TEST_F(TransformInterpolatorTest, MotionAfterRestStartsFromTheRestPoseNotFromThePast) {
  buffer.reset(at(0));
  run(3, 0);
  for (int i = 0; i < 120; ++i) buffer.advance(kFrame);  // the sender stayed still for 2 s
  senderTime += 2.0;
  buffer.push(senderTime, at(4));
  // Right after the new state the rest pose shows; it then glides over about a tick.
  EXPECT_NEAR(buffer.advance(kFrame).position.x, 3, 0.01);
  float x = 3;
  for (int i = 0; i < 30; ++i) x = buffer.advance(kFrame).position.x;
  EXPECT_EQ(x, 4);
}

TEST_F(TransformInterpolatorTest, ABigJumpInSenderTimeResynchronisesPlayback) {
  buffer.reset(at(0));
  run(5, 0);
  senderTime += 30;  // a stalled sender
  run(10, 100);
  for (int i = 0; i < 30; ++i) buffer.advance(kFrame);
  EXPECT_EQ(buffer.advance(kFrame).position.x, 110);
}

}  // namespace
