// Transform synchronisation between a host and two clients over loopback UDP.
#include <gtest/gtest.h>

#include "LoopbackSession.h"

using namespace engine;
using namespace nettest;

namespace {

// The parameter is the id of the client whose player object moves: 0 for the host, 1 for a client.
// Peer indexes equal client ids after startAll, so on(owner, owner) is the copy whose pose counts
// and on(i, owner) is what peer i shows. Tests move the first, step the session and compare the
// others.
struct TransformSyncTest : ::testing::TestWithParam<uint64_t> {
  LoopbackSession session;
  void SetUp() override { session.startAll(2); }
  // The probe is dereferenced unchecked, so peer must already hold the owner's object. startAll
  // has seen to that for ids 0 to 2.
  Transform& on(size_t peer, uint64_t owner) { return session.peer(peer).probeOwnedBy(owner)->transform(); }
  // Includes the owner's own copy. The rotation may differ by 0.001 degrees, while the position
  // must compare equal.
  bool everyoneAt(uint64_t owner, const Vec3& position, const Quat& rotation) {
    for (size_t i = 0; i < 3; ++i) {
      const Transform& t = on(i, owner);
      if (t.position() != position || math::Angle(t.rotation(), rotation) > 0.001f) return false;
    }
    return true;
  }
};

TEST_P(TransformSyncTest, TheOwnersMotionPlaysOnEveryOtherPeerAndSettlesExactly) {
  const uint64_t owner = GetParam();
  Transform& moving = on(owner, owner);
  // The watcher is a client other than the owner, so a client's motion is seen where it arrives by
  // way of the host.
  const size_t watcher = owner == 2 ? 1 : 2;
  std::vector<float> seen;
  for (int i = 1; i <= 60; ++i) {
    moving.setPosition(Vec3(0.05f * float(i), 1, 0));
    moving.setRotation(math::Euler(0, 3.0f * float(i), 0));
    session.step();
    seen.push_back(on(watcher, owner).position().x);
  }
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
  // The owner ends at 0.05 * 60 = 3 units. A result between 2 and 3 means that the copy lags by
  // less than 20 frames but does lag.
  EXPECT_GT(seen.back(), 2.0f) << "follows while moving";
  EXPECT_LT(seen.back(), 3.0f) << "a little behind";

  ASSERT_TRUE(session.stepUntil([&] { return everyoneAt(owner, moving.position(), moving.rotation()); }, 120));
}

TEST_P(TransformSyncTest, QuantisedPosesOfABikeAtSpeedPlaySmoothlyOnTheOtherPeers) {
  // 15 m/s far from the origin while turning at 30 degrees a second, at 60 frames a second.
  const uint64_t owner = GetParam();
  Transform& moving = on(owner, owner);
  const size_t watcher = owner == 2 ? 1 : 2;
  // A step of 0.25 a frame is 15 m/s at 60 frames a second, and x runs from 400.25 to 437.5.
  const auto place = [](int frame) { return Vec3(400 + 0.25f * float(frame), 3, -260); };
  const auto heading = [](int frame) { return math::Euler(0, 0.5f * float(frame), 0); };
  std::vector<Vec3> shown;
  std::vector<Quat> turned;
  for (int frame = 1; frame <= 150; ++frame) {
    moving.SetPositionAndRotation(place(frame), heading(frame));
    session.step();
    if (frame > 30) {  // once the buffer is full
      shown.push_back(on(watcher, owner).position());
      turned.push_back(on(watcher, owner).rotation());
    }
  }
  // The tolerances are narrower than one frame's motion. A stalled frame would show a step of 0
  // and a skipped one 0.5, both outside 0.20 to 0.30.
  for (size_t i = 1; i < shown.size(); ++i) {
    // Each frame moves on by about a frame's distance and turn: no stall, no jump.
    EXPECT_NEAR(shown[i].x - shown[i - 1].x, 0.25f, 0.05f) << "frame " << i;
    EXPECT_NEAR(shown[i].y, 3.0f, 0.001f);
    EXPECT_NEAR(shown[i].z, -260.0f, 0.001f);
    EXPECT_NEAR(math::Angle(turned[i - 1], turned[i]), 0.5f, 0.2f) << "frame " << i;
  }
  ASSERT_TRUE(session.stepUntil([&] { return everyoneAt(owner, moving.position(), moving.rotation()); }, 120))
      << "and the pose at rest is the owner's exactly";
}

TEST_P(TransformSyncTest, ATeleportArrivesAsAJump) {
  const uint64_t owner = GetParam();
  NetworkTransform& sync = *session.peer(owner).probeOwnedBy(owner)->GetComponent<NetworkTransform>();
  for (int i = 1; i <= 20; ++i) {
    sync.transform().setPosition(Vec3(0.1f * float(i), 0, 0));
    session.step();
  }
  // The object stands at x = 2 before the teleport and at 100 after it, so anything strictly
  // between is a pose that was interpolated across the gap. The 1e-4 margins keep rounding at
  // either end from counting.
  const auto glided = [&] {
    for (size_t i = 0; i < 3; ++i) {
      const float x = on(i, owner).position().x;
      if (x > 2.0f + 1e-4f && x < 100.0f - 1e-4f) return true;
    }
    return false;
  };
  bool everGlided = false;
  sync.Teleport(Vec3(100, 0, 0), math::Euler(0, 90, 0));
  // The step comes before the move, so the teleported pose goes through one step unchanged. The
  // loop ends with x at 101.
  for (int i = 1; i <= 10; ++i) {  // and it goes on moving from there
    session.step();
    everGlided = everGlided || glided();
    sync.transform().setPosition(Vec3(100 + 0.1f * float(i), 0, 0));
  }
  const Vec3 end = sync.transform().position();
  const bool arrived = session.stepUntil(
      [&] {
        // A glide would last a few frames and be gone on arrival, so the condition also samples it
        // after every step.
        everGlided = everGlided || glided();
        return everyoneAt(owner, end, math::Euler(0, 90, 0));
      },
      120);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(everGlided) << "no peer showed a pose between the old place and the new one";
}

INSTANTIATE_TEST_SUITE_P(Owners, TransformSyncTest, ::testing::Values(uint64_t{0}, uint64_t{1}),
                         [](const auto& info) { return info.param == 0 ? "HostOwned" : "ClientOwned"; });

struct TransformOwnershipTest : ::testing::Test {
  LoopbackSession session;
  void SetUp() override { session.startAll(2); }
};

TEST_F(TransformOwnershipTest, ACopyMovedByAPeerThatDoesNotOwnItIsPutBackAndNothingIsSent) {
  NetworkTransform& copy = *session.peer(2).probeOwnedBy(1)->GetComponent<NetworkTransform>();
  copy.Teleport(Vec3(50, 0, 0), math::kIdentity);
  EXPECT_TRUE(session.peer(2).log->contains("Teleport refused", LogLevel::Warning));
  // Unlike Teleport, setting the transform directly is not refused. The copy does move, and the
  // following steps put the owner's pose back.
  copy.transform().setPosition(Vec3(60, 0, 0));
  session.step(30);
  EXPECT_EQ(copy.transform().position(), Vec3(0, 0, 0)) << "the owner's pose is shown";
  EXPECT_EQ(session.peer(0).probeOwnedBy(1)->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(session.peer(1).probeOwnedBy(1)->transform().position(), Vec3(0, 0, 0));
}

TEST_F(TransformOwnershipTest, AClientThatJoinsGetsWholePosesFirstThenOnlyTheChangedParts) {
  // Client 1 rides along x only; its y, z and heading have not changed for a long while.
  Transform& ridden = session.peer(1).probeOwnedBy(1)->transform();
  ridden.SetPositionAndRotation(Vec3(0, 2, 3), math::Euler(0, 30, 0));
  int frame = 0;
  // Keeps x changing on every step, also while the raw peer joins and listens later. The hook
  // holds references to frame and ridden, so both must outlive the stepping.
  session.onStep([&] { ridden.setPosition(Vec3(0.1f * float(++frame), 2, 3)); });
  session.step(60);
  RawPeer joining(session.hostPort());
  session.onStep([&] { joining.poll(); });
  ASSERT_TRUE(session.stepUntil([&] { return joining.welcomed(); }));
  session.step(30);

  const uint64_t id = session.peer(0).probeOwnedBy(1)->NetworkObjectId();
  std::vector<wire::PoseParts> poses;
  for (const wire::Message& m : joining.received()) {
    if (const auto* state = std::get_if<wire::State>(&m)) {
      for (const wire::ObjectState& record : state->objects) {
        // A state message can carry other objects, or values without a pose, so only pose records
        // of client 1's object are kept, in order of arrival.
        if (record.objectId == id && record.pose) poses.push_back(*record.pose);
      }
    }
  }
  ASSERT_GE(poses.size(), 5u);
  const wire::PoseParts& first = poses.front();
  EXPECT_TRUE(first.position[0] && first.position[1] && first.position[2] && first.rotation) << "the first is whole";
  // These test whether a part is present, not its value. y, z and rotation are left out because
  // they did not change.
  EXPECT_TRUE(poses[1].position[0] && !poses[1].position[1] && !poses[1].position[2] && !poses[1].rotation)
      << "then only x, which moves";
}

}  // namespace
