/*
 * Checks that quantized poses come back within a small error, and that PoseChanges sends only the
 * parts that need sending. Positions and rotations make a round trip through overloads of one
 * name, where the inner call packs and the outer unpacks. The PoseChanges test feeds one pose
 * through a run of sends, so its steps depend on the state left by the earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/net/PoseChanges.h"
#include "engine/net/wire/PoseQuantizer.h"

using namespace engine;

namespace {

TEST(PoseQuantizerTest, PositionsComeBackWithinHalfAMillimetreAndClampFarAway) {
  struct Case {
    float metres;
    float expected;
  };
  // 0.0004 rounds down to 0 and 0.0006 up to 0.001; values beyond two million metres clamp to that
  // limit with their sign.
  const Case cases[] = {{0, 0},           {0.0004f, 0},         {0.0006f, 0.001f},       {-1.2345f, -1.2345f},
                        {420.1237f, 420.124f}, {-1999999.5f, -1999999.5f}, {5e6f, 2e6f}, {-1e30f, -2e6f}};
  for (const Case& c : cases) {
    // The second term allows for float precision, which is coarser than a millimetre far out: at
    // 2e6 it adds 0.2.
    EXPECT_NEAR(PoseQuantizer::position(PoseQuantizer::position(c.metres)), c.expected, 0.0005f + std::fabs(c.expected) * 1e-7f)
        << c.metres;
  }
}

TEST(PoseQuantizerTest, RotationsComeBackWithinAFifthOfADegree) {
  // Includes a negated identity, which is the same rotation, half turns, and a quaternion whose
  // four components are equal in size, so none is the largest.
  const Quat cases[] = {math::kIdentity,           Quat(-1, 0, 0, 0),          math::Euler(0, 180, 0),
                        math::Euler(90, 0, 0),     math::Euler(3, -57.3f, 20), math::Euler(-170, 45, 89),
                        Quat(0.5f, -0.5f, -0.5f, 0.5f), -math::Euler(10, 20, 30)};
  for (const Quat& q : cases) {
    EXPECT_LT(math::Angle(PoseQuantizer::rotation(PoseQuantizer::rotation(q)), q), 0.2f) << q.w << " " << q.x;
  }
  // The fixed seed makes a failing index repeatable with the same build.
  std::mt19937 random(7);
  std::normal_distribution<float> n;
  for (int i = 0; i < 2000; ++i) {
    const Quat q = glm::normalize(Quat(n(random), n(random), n(random), n(random)));
    ASSERT_LT(math::Angle(PoseQuantizer::rotation(PoseQuantizer::rotation(q)), q), 0.2f) << i;
    // Any 32 bits read back as a unit rotation.
    const Quat any = PoseQuantizer::rotation(static_cast<uint32_t>(random()));
    ASSERT_NEAR(glm::length(glm::vec4(any.w, any.x, any.y, any.z)), 1.0f, 1e-5f) << i;
  }
}

TEST(PoseChangesTest, APartLeavesWhileItChangesAndForAFewSendsAfterAndAFullSendCarriesAll) {
  PoseChanges changes;
  QuantizedPose pose;
  changes.reset(pose);
  std::vector<bool> xSent;
  std::vector<bool> ySent;
  for (int send = 1; send <= 10; ++send) {
    // The last change is at send 2, and x still leaves at sends 3, 4 and 5: three repeats, which
    // cover for lost packets.
    if (send <= 2) pose.position[0] += 100;  // x changes at the first two sends only
    bool full = false;
    const wire::PoseParts parts = changes.next(pose, false, full);
    EXPECT_FALSE(full);
    EXPECT_FALSE(parts.scale);
    xSent.push_back(parts.position[0].has_value());
    ySent.push_back(parts.position[1].has_value());
    if (parts.position[0]) {
      EXPECT_EQ(*parts.position[0], pose.position[0]);
    }
  }
  EXPECT_EQ(xSent, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));
  EXPECT_EQ(ySent, std::vector<bool>(10, false));

  bool full = true;
  const wire::PoseParts all = changes.next(pose, true, full);
  EXPECT_TRUE(all.position[0] && all.position[1] && all.position[2] && all.rotation && all.scale);
  // Every kRefreshSends-th send is full on its own.
  int fullSends = 0;
  // Three whole periods contain exactly three full sends wherever the counter stood at the start.
  for (int send = 0; send < 3 * PoseChanges::kRefreshSends; ++send) {
    bool refresh = false;
    changes.next(pose, false, refresh);
    fullSends += refresh;
  }
  EXPECT_EQ(fullSends, 3);

  QuantizedPose received;
  // Starting from a default pose, only a send with all the parts can rebuild the whole.
  PoseChanges::apply(received, all);
  EXPECT_EQ(received, pose);
}

}  // namespace
