/*
 * Checks animation curve evaluation against values worked out by hand. Each test builds a curve
 * from explicit keys or a factory, then passes it with time and value pairs to one shared helper
 * that evaluates and compares. A key is written as time, value, in tangent, out tangent, and
 * tangents are slopes per unit of time.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct Sample {
  float time;
  float expected;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "at " << s.time;
}

TEST(AnimationCurve, EmptyAndSingleKey) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_TRUE(AnimationCurve().empty());
  // The steep tangents show that a lone key's slopes are ignored: 7 is held on both sides.
  const AnimationCurve single({{2, 7, 5, -5}});
  ExpectSamples(single, {{-100, 7}, {0, 7}, {2, 7}, {3, 7}});
}

TEST(AnimationCurve, HermiteSegmentScalesTangentsByDuration) {
  // Keys (1, 2, out 3) and (3, 0, in -1): duration 2.
  // s = 0.5:  h = (0.5, 0.125, 0.5, -0.125): 1 + 0.75 + 0 + 0.25 = 2.
  // s = 0.25: h = (0.84375, 0.140625, 0.15625, -0.046875): 1.6875 + 0.84375 + 0.09375 = 2.625.
  const AnimationCurve curve({{1, 2, 0, 3}, {3, 0, -1, 0}});
  ExpectSamples(curve, {{1, 2}, {1.5f, 2.625f}, {2, 2}, {3, 0}});
}

TEST(AnimationCurve, HoldsEndValuesOutsideTheKeys) {
  // The slope is -2 / 4 = -0.5, so time 1.5 gives 1 - 0.5 * 3.5 = -0.75.
  const AnimationCurve curve = AnimationCurve::Linear(-2, 1, 2, -1);
  ExpectSamples(curve, {{-1000, 1}, {-3, 1}, {-2, 1}, {-1, 0.5f}, {0, 0}, {1.5f, -0.75f}, {2, -1}, {50, -1}});
  EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(AnimationCurve, PicksTheSegmentContainingTheTime) {
  // The first two segments have tangents equal to their own slopes, 1 and -2, so they are straight
  // lines and the midpoints 0.5 and 0 follow directly.
  const AnimationCurve curve({{0, 0, 1, 1}, {1, 1, 1, -2}, {2, -1, -2, 0}, {4, 3, 2, 2}});
  // At and just around each key the value follows that key.
  ExpectSamples(curve, {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0}, {2, -1}, {4, 3}});
  EXPECT_NEAR(curve.Evaluate(1 - 1e-4f), 1, 1e-3f);
  EXPECT_NEAR(curve.Evaluate(1 + 1e-4f), 1, 1e-3f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
  const float inf = std::numeric_limits<float>::infinity();
  // One infinite tangent on either side of a segment is enough to hold it. The next segment is
  // finite and flat at both ends, so its midpoint is (5 + 3) / 2 = 4.
  const AnimationCurve outStep({{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 3, 0, 0}});
  ExpectSamples(outStep, {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 5}, {1.5f, 4}});
  const AnimationCurve inStep({{0, 1, 0, 0}, {1, 5, -inf, 0}});
  ExpectSamples(inStep, {{0.5f, 1}, {1, 5}});
}

TEST(AnimationCurve, KeysAreKeptSorted) {
  AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}});
  ASSERT_EQ(curve.keys().size(), 2u);
  EXPECT_FLOAT_EQ(curve.keys()[0].time, 0);
  curve.AddKey({1, 5, 0, 0});
  curve.AddKey({-1, -5, 0, 0});
  const float expectedTimes[] = {-1, 0, 1, 2};
  ASSERT_EQ(curve.keys().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(curve.keys()[i].time, expectedTimes[i]);
  // Without the inserted key, time 0.5 would give 20 * 0.15625 = 3.125 instead of 2.5.
  ExpectSamples(curve, {{-1, -5}, {1, 5}, {0.5f, 2.5f}});
}

TEST(AnimationCurve, Factories) {
  ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4), {{-1, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {3, 4}});
  ExpectSamples(AnimationCurve::Constant(-1, 1, 7), {{-5, 7}, {0, 7}, {5, 7}});
  // Flat ends: h01 at s = 0.25 is 0.15625.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
  ExpectSamples(ease, {{0.25f, 1.5625f}, {0.5f, 5}, {0.75f, 8.4375f}, {2, 10}});
  // A straight ramp would already reach 0.01 here; the flat start gives about 3e-5.
  EXPECT_LT(ease.Evaluate(0.001f), 1e-4f);
  // Equal times make a step rather than dividing by zero.
  ExpectSamples(AnimationCurve::Linear(1, 2, 1, 6), {{0, 2}, {2, 6}});
}

TEST(AnimationCurve, SmoothUsesNeighbourSlopes) {
  // Tangents 1, 0, -1: at 0.5, h10 * 1 + h01 * 1 = 0.125 + 0.5.
  const AnimationCurve hill = AnimationCurve::Smooth({{2, 0}, {0, 0}, {1, 1}});
  ExpectSamples(hill, {{0, 0}, {0.5f, 0.625f}, {1, 1}, {1.5f, 0.625f}, {2, 0}});
  // Index 1 is the middle point only after sorting. Its neighbours both have value 0, so the slope
  // across them is 0.
  EXPECT_FLOAT_EQ(hill.keys()[1].inTangent, 0);
  EXPECT_FLOAT_EQ(hill.keys()[0].outTangent, 1);
  // Points on a line with uneven spacing give that line back.
  ExpectSamples(AnimationCurve::Smooth({{0, 0}, {1, 2}, {3, 6}}), {{0.5f, 1}, {2, 4}, {2.5f, 5}});
  ExpectSamples(AnimationCurve::Smooth({{4, 9}}), {{0, 9}, {10, 9}});
  EXPECT_TRUE(AnimationCurve::Smooth({}).empty());
}

}  // namespace
}  // namespace engine
