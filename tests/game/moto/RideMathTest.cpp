#include "game/moto/RideMath.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace {

using namespace Ridcore::RideMath;

struct GearCase {
  float speed;
  int gear;
  float ratio;
};

void PrintTo(const GearCase& c, std::ostream* os) { *os << "speed " << c.speed; }

class GearTable : public ::testing::TestWithParam<GearCase> {};

// Five gears, each n = 5 units of speed wide: top gear from 20, ratio saturating at 25.
TEST_P(GearTable, FiveGears) {
  const GearCase c = GetParam();
  const GearReading r = Gear(c.speed, 5);
  EXPECT_EQ(r.gear, c.gear);
  EXPECT_NEAR(r.ratio, c.ratio, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, GearTable,
                         ::testing::Values(GearCase{0, 1, 0}, GearCase{7.5f, 2, 0.5f}, GearCase{20, 5, 0},
                                           GearCase{30, 5, 1}, GearCase{4.99f, 1, 0.998f}, GearCase{5, 2, 0}));

TEST(GearTableTest, ACountBelowOneIsTakenAsOneGear) {
  for (int n : {0, -3}) {
    const GearReading r = Gear(12, n);
    EXPECT_EQ(r.gear, 1) << n;
    EXPECT_FLOAT_EQ(r.ratio, 1) << n;
  }
}

TEST(RideFormulaTest, DownforceAtSpeedTenIsThirty) {
  EXPECT_NEAR(Downforce(10), 30, 1e-4f);
  EXPECT_NEAR(Downforce(0), 0, 1e-6f);
}

TEST(RideFormulaTest, SpeedCueSaturatesAtFive) {
  EXPECT_NEAR(SpeedCue(2.5f), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(SpeedCue(40), 1);
}

TEST(RideFormulaTest, CentreShiftsOnlyUnderThrottleWithTheSteeringExactlyCentred) {
  EXPECT_FLOAT_EQ(CentreOfMassShift(2, 0, 0.4f), 0.8f);
  EXPECT_FLOAT_EQ(CentreOfMassShift(2, 0.001f, 0.4f), 0);
  EXPECT_FLOAT_EQ(CentreOfMassShift(0, 0, 0.4f), 0);
  EXPECT_FLOAT_EQ(CentreOfMassShift(-2, 0, 0.4f), 0);
}

TEST(RideFormulaTest, LeanGrowsWithSpeedUpToTen) {
  EXPECT_FLOAT_EQ(TurnLean(5, 40), -20);
  EXPECT_FLOAT_EQ(TurnLean(25, -40), 40);
}

TEST(RideFormulaTest, SideGripIsSafeForEveryFrictionSum) {
  EXPECT_FLOAT_EQ(SideGrip(1.1f, 0.9f), 0.5f);
  EXPECT_FLOAT_EQ(SideGrip(0, 0), 1);  // 1 / 0 clamps to 1
  EXPECT_FLOAT_EQ(SideGrip(0.2f, 0.2f), 1);
  EXPECT_FLOAT_EQ(SideGrip(std::numeric_limits<float>::infinity(), 0), 0);
  EXPECT_FLOAT_EQ(SideGrip(std::nanf(""), 1), 1);
}

// The axis follower at 60 frames per second: sensitivity 2 with one button
// (instruction 1, k = 2) reaches full deflection in 0.25 s; gravity 2 brings
// it back in 0.5 s.
TEST(AxisFollowerTest, SensitivityAndGravityTimings) {
  const float dt = 1.0f / 60;
  float axis = 0;
  int frames = 0;
  while (axis < 1 && frames < 100) {
    axis = FollowAxis(1, axis, 2, 2, dt);
    ++frames;
  }
  EXPECT_EQ(frames, 15);  // 0.25 s
  frames = 0;
  while (axis > 0 && frames < 100) {
    axis = FollowAxis(0, axis, 2, 2, dt);
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 0.5 s
  EXPECT_FLOAT_EQ(axis, 0);
}

TEST(AxisFollowerTest, ReturnsTowardZeroKeepingTheSign) {
  EXPECT_NEAR(FollowAxis(0, -0.5f, 1, 1, 0.1f), -0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(FollowAxis(0, -0.05f, 1, 1, 0.1f), 0);
  EXPECT_FLOAT_EQ(FollowAxis(-1, -0.95f, 1, 1, 0.1f), -1);
  // Throttle (+1) and brake (-1) together give 0: the axis returns at the gravity rate.
  EXPECT_NEAR(FollowAxis(1 + -1, 0.6f, 1, 1, 0.1f), 0.5f, 1e-6f);
}

struct SideCase {
  float start;
  float steer;
  bool onWheelie;
  bool lastLeftBefore;
  float target;
  bool lastLeftAfter;
};

void PrintTo(const SideCase& c, std::ostream* os) {
  *os << "steer " << c.steer << (c.onWheelie ? " on a wheelie" : "") << (c.lastLeftBefore ? " after left" : "");
}

class SidewaysLean : public ::testing::TestWithParam<SideCase> {};

// After many frames the sideways lean settles on its target; on a wheelie the
// last non-zero steering side is remembered.
TEST_P(SidewaysLean, SettlesOnItsTarget) {
  const SideCase c = GetParam();
  float v = c.start;
  bool lastLeft = c.lastLeftBefore;
  for (int i = 0; i < 600; ++i) v = NextSidewaysLean(v, c.steer, c.onWheelie, lastLeft, 1.0f / 60);
  EXPECT_NEAR(v, c.target, 0.01f);
  EXPECT_EQ(lastLeft, c.lastLeftAfter);
}

INSTANTIATE_TEST_SUITE_P(Targets, SidewaysLean,
                         ::testing::Values(SideCase{0, -0.5f, true, false, 35, true},     // left on a wheelie
                                           SideCase{0, 0.5f, true, true, -35, false},     // right on a wheelie
                                           SideCase{10, 0, true, true, 35, true},         // released: keeps left
                                           SideCase{10, 0, true, false, -35, false},      // released: keeps right
                                           SideCase{0, -0.5f, false, false, -20, false},  // left off a wheelie
                                           SideCase{0, 1, false, true, 40, true}));

TEST(ForwardLeanTest, RatesAndTargets) {
  // v + 5 dt (T - v): one 0.1 s step from 0 toward 50 on a wheelie reaches 25.
  EXPECT_NEAR(NextForwardLean(0, true, 0.1f), 25, 1e-4f);
  EXPECT_NEAR(NextForwardLean(0, false, 0.1f), 2.5f, 1e-4f);
  // A frame too long for the rate lands on the target instead of overshooting it.
  EXPECT_FLOAT_EQ(NextForwardLean(0, true, 0.5f), 50);
}


struct StickCase {
  float start;
  float deflection;
  int frames;
  float expected;
  float tolerance;  // 0: exactly
};

void PrintTo(const StickCase& c, std::ostream* os) {
  *os << "from " << c.start << " toward " << c.deflection << " for " << c.frames << " frames";
}

class StickApproach : public ::testing::TestWithParam<StickCase> {};

// A released stick brings the value to exactly 0 within a few seconds (the
// plain approach would only near it); a deflected stick is approached as before.
TEST_P(StickApproach, ReachesItsTarget) {
  const StickCase c = GetParam();
  float v = c.start;
  for (int i = 0; i < c.frames; ++i) v = ApproachStick(v, c.deflection, 2.5f, 1.0f / 60);
  if (c.tolerance == 0) {
    EXPECT_EQ(v, c.expected);
  } else {
    EXPECT_NEAR(v, c.expected, c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StickApproach,
                         ::testing::Values(StickCase{0.6f, 0, 5 * 60, 0, 0},         // released from the right
                                           StickCase{-1, 0, 5 * 60, 0, 0},           // released from the left
                                           StickCase{0.6f, 0.0004f, 5 * 60, 0, 0},   // a resting finger's jitter
                                           StickCase{0, 0.6f, 2 * 60, 0.6f, 0.01f},  // deflected
                                           StickCase{0, 0.002f, 10 * 60, 0.002f, 1e-5f}));  // a small real steer

}  // namespace
