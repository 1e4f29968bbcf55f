/*
 * Checks the math helpers for rotations, angles, interpolation, damping, vectors and matrices
 * against hand-worked numbers or an independent calculation. Most tests run a table of cases
 * through one helper and compare within a tolerance. Rotations go through a comparison that
 * ignores the quaternion's overall sign, while vectors are compared axis by axis. Angles are in
 * degrees, and Euler triples hold pitch, yaw and roll as x, y and z. The damping tests pass a
 * velocity by reference, which carries the motion's state from one step to the next.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace engine::math {
namespace {

std::string Str(const Vec3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

std::string Str(const Quat& q) {
  std::ostringstream out;
  out << "(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
  return out.str();
}

::testing::AssertionResult VecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  // The tolerance is absolute and applies to each axis separately. A NaN makes its comparison
  // false, so it ends in the failure branch.
  const Vec3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " != " << Str(expected);
}

// Equal as rotations: q and -q turn every vector alike.
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float tolerance = 1e-5f) {
  // A negative dot product means the two lie in opposite hemispheres, so the expected value is
  // negated before the component comparison. Without this, equal rotations could differ by up to 2
  // in a component.
  const Quat target = glm::dot(actual, expected) < 0 ? -expected : expected;
  const Quat d = actual - target;
  if (std::fabs(d.w) <= tolerance && std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance &&
      std::fabs(d.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Str(actual) << " != +/-" << Str(expected);
}

// Textbook rotation matrices about the fixed axes (column vectors).
glm::dmat3 RotX(double deg) {
  // Double precision keeps the reference's own rounding far below the float tolerances used
  // against it.
  const double a = deg * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  // GLM's matrix constructor takes its numbers column by column. They are written here in reading
  // order, row by row, and the transpose puts them where they belong; without it the matrix would
  // turn the opposite way.
  return glm::transpose(glm::dmat3(1, 0, 0, 0, c, -s, 0, s, c));
}
glm::dmat3 RotY(double deg) {
  const double a = deg * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  return glm::transpose(glm::dmat3(c, 0, s, 0, 1, 0, -s, 0, c));
}
glm::dmat3 RotZ(double deg) {
  const double a = deg * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  return glm::transpose(glm::dmat3(c, -s, 0, s, c, 0, 0, 0, 1));
}

// ---- Euler convention ----

struct EulerCase {
  Vec3 angles;
  Vec3 input;
  Vec3 expected;
};

TEST(MathEuler, TurnsAxesAsTheConventionSays) {
  const EulerCase cases[] = {
      {{90, 0, 0}, kForward, {0, -1, 0}},  // pitch lowers the nose
      {{-90, 0, 0}, kForward, {0, 1, 0}},
      {{90, 0, 0}, kUp, {0, 0, 1}},
      {{0, 90, 0}, kForward, {1, 0, 0}},  // yaw turns right
      {{0, -90, 0}, kForward, {-1, 0, 0}},
      {{0, 90, 0}, kRight, {0, 0, -1}},
      {{0, 180, 0}, kForward, {0, 0, -1}},
      {{0, 0, 90}, kRight, {0, 1, 0}},  // roll drops the left side
      {{0, 0, 90}, kUp, {-1, 0, 0}},
      // Roll first, then pitch, then yaw: (0,0,1) -> pitch -> (0,-1,0), yaw keeps it.
      {{90, 90, 0}, kForward, {0, -1, 0}},
      // (1,0,0) -> roll 90 -> (0,1,0) -> pitch 90 -> (0,0,1) -> yaw 90 -> (1,0,0).
      {{90, 90, 90}, kRight, {1, 0, 0}},
      // Hand-computed Ry(45) * Rx(30) * Rz(60).
      {{30, 45, 60}, kForward, {0.6123724f, -0.5f, 0.6123724f}},
      {{30, 45, 60}, kRight, {0.6597396f, 0.75f, -0.0473672f}},
      {{30, 45, 60}, kUp, {-0.4355957f, 0.4330127f, 0.7891491f}},
  };
  for (const auto& c : cases) {
    // For {30, 45, 60} on forward, roll changes nothing, pitch gives (0, -0.5, 0.8660254), and yaw
    // splits the last part evenly over x and z: 0.8660254 * 0.7071068 = 0.6123724.
    EXPECT_TRUE(VecNear(Euler(c.angles) * c.input, c.expected)) << "Euler" << Str(c.angles) << " * " << Str(c.input);
  }
}

TEST(MathEuler, MatchesFixedAxisMatrixProduct) {
  // The last two rows have pitches past 90 and a roll past 360. Only the resulting rotation is
  // compared, so such angles need no normalizing first.
  const Vec3 angles[] = {{30, 45, 60}, {-20, 170, 95}, {135, -60, -30}, {270, 10, 400}};
  const Vec3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2, 1.5f}};
  for (const Vec3& a : angles) {
    // With column vectors the rightmost factor acts first, so this is roll, then pitch, then yaw.
    // Swapping factors changes the result for these angles.
    const glm::dmat3 m = RotY(a.y) * RotX(a.x) * RotZ(a.z);
    const Quat q = Euler(a);
    const Quat byParts = AngleAxis(a.y, kUp) * AngleAxis(a.x, kRight) * AngleAxis(a.z, kForward);
    EXPECT_TRUE(SameRotation(q, byParts)) << Str(a);
    for (const Vec3& v : probes) {
      // The last probe is about 2.5 long, which scales up rounding error, hence a tolerance above
      // the default.
      EXPECT_TRUE(VecNear(q * v, Vec3(m * glm::dvec3(v)), 2e-5f)) << Str(a) << " " << Str(v);
    }
  }
}

TEST(MathQuat, ProductAppliesRightOperandInLeftFrame) {
  // Both orders are tried on the same vector because they give different answers; a swapped
  // multiplication would fail either check.
  const Quat yaw = Euler(0, 90, 0);
  const Quat pitch = Euler(90, 0, 0);
  // up -> pitch -> (0,0,1) -> yaw -> (1,0,0)
  EXPECT_TRUE(VecNear((yaw * pitch) * kUp, {1, 0, 0}));
  // up -> yaw -> up -> pitch -> (0,0,1)
  EXPECT_TRUE(VecNear((pitch * yaw) * kUp, {0, 0, 1}));
  // The right operand turns about the left one's local axis: a pitch about
  // the yawed frame's x, which is world -z.
  EXPECT_TRUE(SameRotation(yaw * pitch, AngleAxis(90, yaw * kRight) * yaw));
}

struct ReadBackCase {
  Vec3 angles;
  Vec3 expected;
};

TEST(MathEuler, ReadsBackIntoZeroTo360) {
  const ReadBackCase cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{45, 180, 0}, {45, 180, 0}},
      // Pitch past 90 is the same rotation as 80 with yaw and roll half turned.
      {{100, 0, 0}, {80, 180, 180}},
      // Gimbal lock: roll folds into yaw (y - z at +90, y + z at -90).
      {{90, 30, 20}, {90, 10, 0}},
      {{90, 0, 45}, {90, 315, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 90}, {270, 90, 0}},
  };
  for (const auto& c : cases) {
    // Components are compared as plain numbers, so 359.999 would not pass for 0. Near 350
    // neighbouring floats are already about 3e-5 apart, so the default tolerance would be too
    // tight for degrees.
    EXPECT_TRUE(VecNear(EulerAngles(Euler(c.angles)), c.expected, 2e-3f)) << "Euler" << Str(c.angles);
  }
}

void ExpectRoundTrip(const Quat& q) {
  // Shared check for quaternions whose Euler angles are not known beforehand. The angles must lie
  // in [0, 360), and rebuilding from them must give the same rotation. Comparing with the original
  // triple would not work, since pitch 100 reads back as (80, 180, 180).
  const Vec3 e = EulerAngles(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f) << Str(q);
    EXPECT_LT(e[i], 360.0f) << Str(q);
  }
  EXPECT_TRUE(SameRotation(Euler(e), q, 2e-5f)) << Str(q) << " read as " << Str(e);
}

TEST(MathEuler, RoundTripsOverAGridIncludingGimbalLock) {
  // The values just below and above 90 straddle the point where yaw and roll begin to act about
  // the same axis. The three loops try each of these values on every axis, so the near-lock
  // pitches meet varied yaws and rolls.
  const float values[] = {-270, -180, -135, -90, -89.99f, -45, -10, -0.001f, 0,      10,  45,
                          89.9f, 89.99f, 89.999f, 90, 90.001f, 90.1f, 135, 180, 270, 359.999f};
  for (float x : values) {
    for (float y : values) {
      for (float z : values) ExpectRoundTrip(Euler(x, y, z));
    }
  }
}

TEST(MathEuler, GimbalLockZeroesRoll) {
  for (float x : {90.0f, -90.0f, 270.0f}) {
    for (float y : {-135.0f, 0.0f, 60.0f}) {
      for (float z : {-80.0f, 15.0f, 170.0f}) {
        const Vec3 e = EulerAngles(Euler(x, y, z));
        // At a pitch of 90 or 270 only one combination of yaw and roll can be recovered. The
        // reader puts it entirely into yaw, so roll must be exactly zero, not merely close.
        EXPECT_EQ(e.z, 0.0f) << x << " " << y << " " << z;
      }
    }
  }
}

TEST(MathEuler, RoundTripsArbitraryAndUnnormalizedQuaternions) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(7);
  std::normal_distribution<float> normal;
  for (int i = 0; i < 500; ++i) {
    // Four independent normal values, once normalized, favour no direction, so the orientations
    // are spread evenly.
    const Quat q = glm::normalize(Quat(normal(rng), normal(rng), normal(rng), normal(rng)));
    ExpectRoundTrip(q);
  }
  EXPECT_TRUE(VecNear(EulerAngles(Quat(2, 0, 0, 0)), {0, 0, 0}));
  // Scaling a quaternion must not alter the angles read from it, so callers need not normalize
  // first.
  EXPECT_TRUE(VecNear(EulerAngles(Euler(10, 20, 30) * 3.0f), {10, 20, 30}, 1e-3f));
}

// ---- Angles ----

struct AngleCase {
  float input;
  float expected;
};

TEST(MathAngles, WrapAndSignedMapping) {
  // The last case is the delicate one: -1e-6 + 360 rounds to 360 in float, which lies outside the
  // range, so 0 is expected.
  const AngleCase wrap[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {359.5f, 359.5f}, {-1e-6f, 0}};
  for (const auto& c : wrap) EXPECT_FLOAT_EQ(WrapAngle360(c.input), c.expected) << c.input;
  // The range is (-180, 180]: a half turn is always reported as +180, and 181 becomes 181 - 360 =
  // -179.
  const AngleCase signedCases[] = {{180, 180}, {-180, 180}, {540, 180}, {181, -179}, {-179, -179}, {350, -10},
                                   {0, 0},     {360, 0},    {-190, 170}};
  for (const auto& c : signedCases) EXPECT_FLOAT_EQ(SignedAngle180(c.input), c.expected) << c.input;
}

struct PairCase {
  float a;
  float b;
  float expected;
};

TEST(MathAngles, DeltaAngleIsShortestSignedDifference) {
  // The result is b - a brought into (-180, 180]. From 0 to 181 gives -179, and 1080 to 1090 gives
  // 10, so whole turns cancel. An exact half turn comes out positive in either direction, as in 90
  // to -90.
  const PairCase cases[] = {{0, 180, 180}, {0, -180, 180}, {10, 350, -20}, {350, 10, 20},   {0, 540, 180},
                            {720, 0, 0},   {0, 181, -179}, {-170, 170, -20}, {90, -90, 180}, {1080, 1090, 10}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(MathAngles, LerpAndMoveTowardsTakeTheShortWay) {
  // The result starts from the first angle and is not wrapped: 350 + 0.5 * 20 = 360, not 0.
  // Callers that need a fixed range must wrap it themselves.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.25f), 5);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 2.0f), -10);  // t clamped
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
  // The remaining 20 degrees fit within the step of 30, so the target is returned as it was
  // passed, 10, and not as 370.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);
}

// ---- Scalars ----

TEST(MathScalars, InterpolationTable) {
  const struct {
    float a, b, t, lerp, unclamped;
  } cases[] = {
      {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, -1, 0, -10}, {0, 10, 2, 10, 20}, {5, -5, 0.5f, 0, 0}, {3, 3, 0.7f, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.lerp);
    EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
  }
  // The range may run downwards: (2.5 - 10) / (0 - 10) = 0.75. Equal ends give 0 where a plain
  // division would be 0 / 0.
  const struct {
    float a, b, value, expected;
  } inverse[] = {{0, 10, 2.5f, 0.25f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {4, 4, 4, 0}};
  for (const auto& c : inverse) EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.value), c.expected);
  EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0);
  EXPECT_FLOAT_EQ(Clamp01(1.5f), 1);
  EXPECT_FLOAT_EQ(Clamp(7.0f, 1.0f, 5.0f), 5);
  EXPECT_EQ(Clamp(-3, 0, 4), 0);
  EXPECT_EQ(Clamp(9, 0, 4), 4);
  EXPECT_TRUE(VecNear(Lerp(Vec3(0, 2, 4), Vec3(2, 2, 0), 1.5f), {2, 2, 0}));
  EXPECT_TRUE(VecNear(LerpUnclamped(Vec3(0, 2, 4), Vec3(2, 2, 0), 1.5f), {3, 2, -2}));
  // These values are exact in binary floating point, so exact equality is fair here.
  EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(4, -2), 0.5f), Vec2(2, -1));
  EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(4, -2), -3.0f), Vec2(0, 0));
}

TEST(MathScalars, MoveTowardsStopsAtTarget) {
  // The step limit is a positive size and the sign comes from the direction to the target. In the
  // third case 2 is nearer than the step of 3, so the result is 2 and not 3.
  const struct {
    float current, target, maxDelta, expected;
  } cases[] = {{0, 10, 3, 3}, {0, -10, 3, -3}, {0, 2, 3, 2}, {5, 5, 1, 5}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
}

TEST(MathScalars, RepeatAndPingPong) {
  // Here a is the value and b the length. Negative values wrap upwards, -1 to 2, where std::fmod
  // would return -1. A zero or negative length gives 0.
  const PairCase repeat[] = {{7, 3, 1}, {-1, 3, 2}, {3, 3, 0}, {-3, 3, 0}, {0.5f, 3, 0.5f}, {5, 0, 0}, {5, -2, 0}};
  for (const auto& c : repeat) EXPECT_FLOAT_EQ(Repeat(c.a, c.b), c.expected) << c.a << " mod " << c.b;
  // Adding 3 to -1e-8 rounds to exactly 3 in float, which would break the half-open range, so both
  // bounds are checked.
  const float tiny = Repeat(-1e-8f, 3);
  EXPECT_GE(tiny, 0.0f);
  EXPECT_LT(tiny, 3.0f);
  // The pattern has a period of twice the length: 5.5 becomes 5.5 - 4 = 1.5 on the way up, while 3
  // is on the way down and gives 4 - 3 = 1.
  const PairCase pingPong[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {-1, 2, 1}, {5.5f, 2, 1.5f}};
  for (const auto& c : pingPong) EXPECT_FLOAT_EQ(PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(MathScalars, SignAndApproximately) {
  // Zero counts as positive, negative zero included, so the result is never 0.
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(3.0f), 1.0f);
  EXPECT_EQ(Sign(-1e-30f), -1.0f);
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  // As a float the second number is about 1.2e-4 larger, yet it passes, while a difference of 1e-6
  // from zero fails below. The tolerance grows with the size of the operands.
  EXPECT_TRUE(Approximately(1000.0f, 1000.0001f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Approximately(0.0f, 1e-40f));
  EXPECT_FALSE(Approximately(0.0f, 1e-6f));
}

// ---- Smooth damp ----

TEST(MathSmoothDamp, FirstStepMatchesHandComputation) {
  // omega = 4, x = 0.4, decay = 1 / 1.49184; temp = -4; v = 16 * decay; out = 10 - 14 * decay.
  float velocity = 0;
  // The velocity argument is both input and output: it must enter as the current speed and holds
  // the new speed afterwards.
  const float out = SmoothDamp(0, 10, velocity, 0.5f, 0.1f);
  EXPECT_NEAR(out, 0.6156156f, 1e-5f);
  EXPECT_NEAR(velocity, 10.725011f, 1e-4f);
  // The speed limit moves the pursued point to 0.5 away: out = 0.5 - 0.7 * decay.
  velocity = 0;
  EXPECT_NEAR(SmoothDamp(0, 10, velocity, 0.5f, 0.1f, 1.0f), 0.0307808f, 1e-5f);
}

TEST(MathSmoothDamp, ConvergesWithoutPassingTheTarget) {
  float value = 0;
  float velocity = 0;
  for (int i = 0; i < 200; ++i) {
    // The same velocity variable is handed to each step. Resetting it inside the loop would
    // restart the acceleration each time and slow the approach.
    const float next = SmoothDamp(value, 10, velocity, 0.3f, 0.02f);
    EXPECT_GE(next, value);
    EXPECT_LE(next, 10.0f);
    value = next;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathSmoothDamp, SpeedLimitCapsTheRate) {
  float value = 0;
  float velocity = 0;
  const float dt = 0.02f;
  float lastSpeed = 0;
  // At most 5 units per second for 6 seconds covers about 30 of the 100 units, so the limit is
  // still in force at the last step.
  for (int i = 0; i < 300; ++i) {
    const float next = SmoothDamp(value, 100, velocity, 0.5f, dt, 5.0f);
    // The speed is measured from the positions and not read from the velocity variable, so the
    // check covers the movement a caller would see.
    lastSpeed = (next - value) / dt;
    EXPECT_LE(lastSpeed, 5.0f * 1.01f);
    value = next;
  }
  // The discrete step settles just under the limit (about 4.89 here).
  EXPECT_NEAR(lastSpeed, 5.0f, 0.2f);
}

TEST(MathSmoothDamp, OvershootLandsOnTargetAndStops) {
  // A fast approach would carry to 8.2; the guard stops exactly at the target.
  float velocity = 100;
  EXPECT_EQ(SmoothDamp(0, 1, velocity, 1, 0.1f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);
  // The mirrored case approaches from above, where the passing test must work with the opposite
  // sign.
  velocity = -100;
  EXPECT_EQ(SmoothDamp(5, 4, velocity, 1, 0.1f), 4.0f);
  EXPECT_EQ(velocity, 0.0f);
  // Already there and at rest: stays put.
  velocity = 0;
  EXPECT_EQ(SmoothDamp(2, 2, velocity, 1, 0.1f), 2.0f);
  EXPECT_EQ(velocity, 0.0f);
  // A zero smooth time is raised to 0.0001 instead of dividing by zero.
  velocity = 0;
  EXPECT_NEAR(SmoothDamp(0, 5, velocity, 0, 0.1f), 5.0f, 1e-4f);
}

TEST(MathSmoothDamp, AngleVersionCrossesZeroTheShortWay) {
  float angleVelocity = 0;
  float plainVelocity = 0;
  // The target becomes 350 + 20 = 370, the equivalent of 10 nearest to the current angle, so the
  // plain version with 370 must agree.
  const float viaAngle = SmoothDampAngle(350, 10, angleVelocity, 0.5f, 0.1f);
  EXPECT_FLOAT_EQ(viaAngle, SmoothDamp(350, 370, plainVelocity, 0.5f, 0.1f));
  EXPECT_GT(viaAngle, 350.0f);
  EXPECT_FLOAT_EQ(angleVelocity, plainVelocity);
  float angle = 350;
  // The angle restarts at 350, but the velocity carries over from the single call above.
  for (int i = 0; i < 300; ++i) angle = SmoothDampAngle(angle, 10, angleVelocity, 0.2f, 0.02f);
  // The angle climbs past 360 towards 370 without being wrapped, so it is wrapped before the
  // comparison.
  EXPECT_NEAR(WrapAngle360(angle), 10.0f, 1e-3f);
}

TEST(MathSmoothDamp, VectorMatchesScalarPerAxisAndConverges) {
  const Vec3 target(10, -20, 5);
  Vec3 velocity(0);
  Vec3 value = SmoothDamp(Vec3(0), target, velocity, 0.5f, 0.1f);
  const float targets[] = {10, -20, 5};
  for (int i = 0; i < 3; ++i) {
    float v = 0;
    // Each axis starts at rest with its own velocity. Axes match the scalar version here because
    // no speed limit is given; a limit acts on the vector's length and would couple them.
    EXPECT_FLOAT_EQ(value[i], SmoothDamp(0, targets[i], v, 0.5f, 0.1f));
    EXPECT_FLOAT_EQ(velocity[i], v);
  }
  // Continues from the value and velocity of the first step, now with a shorter smooth time.
  for (int i = 0; i < 300; ++i) value = SmoothDamp(value, target, velocity, 0.3f, 0.02f);
  EXPECT_TRUE(VecNear(value, target, 1e-3f));

  // The speed limit bounds the pursued point's distance, as for scalars.
  Vec3 limited(0);
  EXPECT_TRUE(VecNear(SmoothDamp(Vec3(0), Vec3(0, 0, 10), limited, 0.5f, 0.1f, 1.0f), {0, 0, 0.0307808f}));

  Vec3 fast(100, 0, 0);
  // The overshoot guard must return the target exactly and clear the whole velocity, so exact
  // comparison is used.
  EXPECT_EQ(SmoothDamp(Vec3(0), Vec3(1, 0, 0), fast, 1, 0.1f), Vec3(1, 0, 0));
  EXPECT_EQ(fast, Vec3(0));
}

// ---- Vectors ----

TEST(MathVectors, LengthHelpers) {
  EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0}));
  EXPECT_TRUE(VecNear(ClampMagnitude({0.3f, 0.4f, 0}, 1), {0.3f, 0.4f, 0}));
  // A negative maximum acts as zero; using it as a plain scale factor would flip the vector.
  EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, -2), {0, 0, 0}));
  EXPECT_TRUE(VecNear(Normalized(Vec3(0, 0, 5)), {0, 0, 1}));
  // This and the next line bracket the cut-off: a length of 1e-4 is still normalized, while 5e-6
  // counts as zero and yields the zero vector instead of magnified noise.
  EXPECT_TRUE(VecNear(Normalized(Vec3(1e-4f, 0, 0)), {1, 0, 0}));
  EXPECT_EQ(Normalized(Vec3(5e-6f, 0, 0)), Vec3(0));
  EXPECT_EQ(Normalized(Vec2(0, 3)), Vec2(0, 1));
  EXPECT_EQ(Normalized(Vec2(0, 5e-6f)), Vec2(0));
  EXPECT_FLOAT_EQ(Magnitude({2, 3, 6}), 7);
  EXPECT_FLOAT_EQ(SqrMagnitude({2, 3, 6}), 49);
  // The difference is (2, 3, 6), so the sum of squares is 4 + 9 + 36 = 49.
  EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {3, 4, 7}), 7);
  EXPECT_TRUE(VecNear(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), {0, 0, 4}));
  EXPECT_TRUE(VecNear(MoveTowards(Vec3(0), Vec3(0, 3, 0), 4), {0, 3, 0}));
  // The axis is not of unit length, so its square must be divided out: 15 / 25 * (0, 5, 0) = (0,
  // 3, 0). A zero axis, next, gives zero instead of 0 / 0.
  EXPECT_TRUE(VecNear(Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
  EXPECT_TRUE(VecNear(Project({2, 3, 4}, Vec3(0)), {0, 0, 0}));
  EXPECT_TRUE(VecNear(ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
  EXPECT_FLOAT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12);
  EXPECT_TRUE(VecNear(Cross(kRight, kUp), kForward));
}

TEST(MathVectors, ApproxEqualUsesSquaredDistance) {
  EXPECT_TRUE(ApproxEqual({1, 2, 3}, {1, 2, 3}));
  EXPECT_TRUE(ApproxEqual({1, 2, 3}, {1 + 5e-6f, 2, 3}));  // 2.5e-11 < 1e-10
  EXPECT_FALSE(ApproxEqual({1, 2, 3}, {1 + 2e-5f, 2, 3}));  // 4e-10
}

TEST(MathVectors, AngleBetweenVectors) {
  // The last row needs care with precision. Its cosine is about 1 - 5e-7, only some eight float
  // steps below 1, so an angle taken from a float cosine would miss the 1e-4 tolerance.
  const struct {
    Vec3 a, b;
    float expected;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90},
      {{1, 0, 0}, {-2, 0, 0}, 180},
      {{1, 0, 0}, {3, 3, 0}, 45},
      {{0, 0, 1}, {0, 0, 1}, 0},
      {{1, 0, 0}, {0, 0, 0}, 0},
      {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},   // |a||b| = 1e-16, below 1e-15
      {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},  // |a||b| = 1e-14
      {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-4f) << Str(c.a) << Str(c.b);
}

TEST(MathVectors, SignedAngleFollowsAngleAxis) {
  EXPECT_FLOAT_EQ(SignedAngle(kRight, kForward, kUp), -90);
  EXPECT_FLOAT_EQ(SignedAngle(kForward, kRight, kUp), 90);
  const Vec3 axis = Normalized({1, 2, -1});
  // The start vector is made perpendicular to the axis. Otherwise the angle between it and its
  // rotated copy would be smaller than the rotation itself. The angles below stay clear of 180,
  // where the sign would hang on rounding.
  const Vec3 from = Normalized(Cross(axis, {0, 0, 1}));
  for (float degrees : {-150.0f, -30.0f, 30.0f, 150.0f}) {
    EXPECT_NEAR(SignedAngle(from, AngleAxis(degrees, axis) * from, axis), degrees, 1e-3f);
  }
}

// ---- Rotations ----

TEST(MathQuat, AngleAxisAndInverse) {
  EXPECT_TRUE(VecNear(AngleAxis(90, kUp) * kForward, kRight));
  // The axis need not have unit length, and a zero axis, on the next line, gives the identity.
  EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 2, 0}), AngleAxis(90, kUp)));
  EXPECT_TRUE(SameRotation(AngleAxis(90, Vec3(0)), kIdentity));
  EXPECT_TRUE(SameRotation(AngleAxis(-30, kRight), Euler(-30, 0, 0)));
  const Quat q = Euler(30, 45, 60);
  const Vec3 v(0.2f, -1.5f, 3);
  EXPECT_TRUE(SameRotation(q * Inverse(q), kIdentity));
  EXPECT_TRUE(VecNear(Inverse(q) * (q * v), v));
  EXPECT_TRUE(VecNear(Rotate(q, v), q * v));
  EXPECT_TRUE(SameRotation(Normalize(q * 4.0f), q));
  // A quaternion stores half the angle, so the dot product with the identity is cos(60) = 0.5.
  EXPECT_FLOAT_EQ(Dot(kIdentity, AngleAxis(120, kUp)), 0.5f);
}

TEST(MathQuat, LookRotationBuildsFrame) {
  // Several inputs are not of unit length, and the last points almost straight down, where the
  // level right axis comes from a very small horizontal part.
  const Vec3 forwards[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 0}, {-2, 0.5f, 3}, {0, -0.3f, 0.01f}};
  for (const Vec3& f : forwards) {
    const Quat q = LookRotation(f);
    EXPECT_TRUE(VecNear(q * kForward, Normalized(f))) << Str(f);
    // Local right is level and local up leans toward world up.
    EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5f) << Str(f);
    EXPECT_GT((q * kUp).y, 0.0f) << Str(f);
  }
  // Holds because the roll is zero. A forward vector carries no roll, so LookRotation could not
  // recover one.
  EXPECT_TRUE(SameRotation(LookRotation(Euler(30, 45, 0) * kForward), Euler(30, 45, 0)));
  EXPECT_TRUE(SameRotation(LookRotation({-1, 0, 0}), Euler(0, 270, 0)));
  // A sideways up rolls the frame.
  const Quat rolled = LookRotation(kForward, kRight);
  EXPECT_TRUE(VecNear(rolled * kUp, kRight));
  EXPECT_TRUE(VecNear(rolled * kRight, {0, -1, 0}));
}

TEST(MathQuat, LookRotationDegenerateInputs) {
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), kIdentity));
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0), kRight), kIdentity));
  // Straight up or down is parallel to the default up vector, so their cross product vanishes and
  // gives no right axis. World right is expected to stay in place instead.
  for (const Vec3& f : {Vec3(0, 1, 0), Vec3(0, -4, 0)}) {
    const Quat q = LookRotation(f);
    EXPECT_TRUE(VecNear(q * kForward, Normalized(f))) << Str(f);
    EXPECT_TRUE(VecNear(q * kRight, kRight)) << Str(f);
  }
  // With no usable up vector the roll is unspecified here, so only the forward direction is
  // checked.
  const Quat zeroUp = LookRotation({1, 0, 0}, Vec3(0));
  EXPECT_TRUE(VecNear(zeroUp * kForward, kRight));
}

TEST(MathQuat, FromToRotation) {
  const struct {
    Vec3 from, to;
    float angle;
  } cases[] = {
      {kForward, kRight, 90},  {kUp, kForward, 90},  {{1, 2, 3}, {-2, 0, 1}, 83.135434f},
      {{0, 0, 3}, {0, 0, 1}, 0}, {kForward, -kForward, 180}, {kUp, {0, -2, 0}, 180},
      {{1, 2, 3}, {-1, -2, -3}, 180}, {kRight, {-1, 1e-4f, 0}, 179.99427f},
  };
  for (const auto& c : cases) {
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_TRUE(VecNear(q * Normalized(c.from), Normalized(c.to))) << Str(c.from) << " -> " << Str(c.to);
    // Many rotations carry one vector onto the other, so the turn's size is checked too: the
    // shortest one equals the angle between the vectors. std::min keeps a w rounded slightly above
    // 1 from turning std::acos into NaN.
    EXPECT_NEAR(2 * std::acos(std::min(1.0f, std::fabs(q.w))) * kRad2Deg, c.angle, 2e-3f) << Str(c.from);
  }
  // Opposite vectors turn about world up, or world right when vertical.
  EXPECT_TRUE(VecNear(FromToRotation(kForward, -kForward) * kUp, kUp));
  EXPECT_TRUE(VecNear(FromToRotation(kUp, -kUp) * kRight, kRight));
  EXPECT_TRUE(SameRotation(FromToRotation(Vec3(0), kUp), kIdentity));
}

TEST(MathQuat, AngleBetweenRotations) {
  // The cut-off sits between 0.1 and 0.2 degrees. At 0.1 the dot product is cos(0.05), about 1 -
  // 3.8e-7, and the angle is reported as 0; at 0.2 it is about 1 - 1.5e-6, just under the limit. A
  // 270 degree turn counts as 90 because the shorter way is measured.
  const struct {
    Quat a, b;
    float expected;
  } cases[] = {
      {kIdentity, AngleAxis(90, kUp), 90},         {kIdentity, AngleAxis(270, kUp), 90},
      {kIdentity, -AngleAxis(40, kRight), 40},     {Euler(10, 0, 0), Euler(10, 0, 0), 0},
      {kIdentity, AngleAxis(0.1f, kUp), 0},        // |dot| > 0.999999
      {kIdentity, AngleAxis(180, kForward), 180},
  };
  for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-3f) << Str(c.a) << Str(c.b);
  // Just above the cut-off the angle is measured (float acos is coarse here).
  EXPECT_NEAR(Angle(kIdentity, AngleAxis(0.2f, kUp)), 0.2f, 1e-2f);
}

TEST(MathQuat, LerpIsNormalizedComponentwiseOnTheShortArc) {
  const Quat a = kIdentity;
  const Quat b = AngleAxis(90, kUp);
  // Halfway, the chord and the arc agree by symmetry, so this value alone could not tell Lerp from
  // Slerp.
  EXPECT_TRUE(SameRotation(Lerp(a, b, 0.5f), AngleAxis(45, kUp)));
  // Chord interpolation turns less than the arc at a quarter: 21.598 degrees.
  EXPECT_NEAR(Angle(a, Lerp(a, b, 0.25f)), 21.59816f, 1e-3f);
  EXPECT_TRUE(SameRotation(Lerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(Lerp(a, b, 2), b));
  // Unclamped t = 2 mixes -a + 2b: w = 2cos45 - 1, y = 2sin45, so 147.350 degrees.
  EXPECT_NEAR(Angle(a, LerpUnclamped(a, b, 2)), 147.3501f, 1e-3f);
  // b in the other hemisphere still gives the short way round.
  EXPECT_TRUE(SameRotation(Lerp(a, -b, 0.5f), AngleAxis(45, kUp)));
  // Mixing two unit quaternions gives a shorter one, so the result has to be normalized again.
  EXPECT_NEAR(glm::length(Lerp(Euler(10, 20, 30), Euler(-40, 100, 5), 0.3f)), 1.0f, 1e-6f);
  // A degenerate mix returns b.
  EXPECT_EQ(Lerp(Quat(0, 0, 0, 0), b, 0), b);
}

TEST(MathQuat, SlerpFollowsTheArc) {
  const Quat a = kIdentity;
  const Quat b = AngleAxis(90, kUp);
  // A quarter of the 90 degree arc is 22.5, where Lerp turns only 21.598.
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), AngleAxis(22.5f, kUp)));
  EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.25f), AngleAxis(22.5f, kUp)));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 3), b));
  EXPECT_TRUE(SameRotation(Slerp(a, b, -3), a));
  // The two rotations nearly coincide, so the sine that the usual formula divides by is almost
  // zero. A NaN from that division would fail the comparison.
  const Quat near = AngleAxis(0.001f, kRight);
  EXPECT_TRUE(SameRotation(Slerp(a, near, 0.5f), AngleAxis(0.0005f, kRight)));
  const Quat p = Euler(10, 20, 30), q = Euler(80, -60, 170);
  // The start and end differ about no simple axis, so only the covered share of the angle is
  // compared, in degrees.
  EXPECT_NEAR(Angle(p, Slerp(p, q, 0.3f)), 0.3f * Angle(p, q), 1e-2f);
}

TEST(MathQuat, RotateTowardsLimitsTheStep) {
  const Quat target = AngleAxis(90, kUp);
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, target, 30), AngleAxis(30, kUp)));
  // A step larger than the remaining angle must stop at the target. The next line has no angle
  // left to divide by and must stay put.
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, target, 120), target));
  EXPECT_TRUE(SameRotation(RotateTowards(target, target, 5), target));
}

TEST(MathMatrix, TRSScalesThenRotatesThenTranslates) {
  const Vec3 p(1, 2, 3);
  const Quat q = Euler(0, 90, 0);
  // The three scales differ so that a wrong order shows. Scaling after the yaw would multiply the
  // forward vector by 2 instead of 4 and end at (3, 2, 3), not (5, 2, 3).
  const Vec3 s(2, 3, 4);
  const Mat4 m = TRS(p, q, s);
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.5f, -1, 2}};
  for (const Vec3& v : points) {
    // The expected point is built step by step: a componentwise scale, the rotation, then the
    // offset. The trailing 1 in Vec4 is what lets the matrix's translation apply.
    EXPECT_TRUE(VecNear(Vec3(m * Vec4(v, 1)), p + q * (s * v))) << Str(v);
  }
  // Forward (0,0,1) scaled to 4, yawed to +x, then moved.
  EXPECT_TRUE(VecNear(Vec3(m * Vec4(0, 0, 1, 1)), {5, 2, 3}));
}

}  // namespace
}  // namespace engine::math
