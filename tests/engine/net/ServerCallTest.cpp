// Server calls between a host and two clients over loopback UDP.
#include <gtest/gtest.h>

#include "LoopbackSession.h"

using namespace engine;
using namespace nettest;

namespace {

// Peer 0 is the host and peers 1 and 2 are the clients, and `on(peer, owner)` picks the copy that
// one peer holds of another's probe: `on(0, 1)` is the host's copy of client 1's object. The
// lookup is dereferenced unchecked, so the object must exist on that peer.
struct ServerCallTest : ::testing::Test {
  LoopbackSession session;
  void SetUp() override { session.startAll(2); }
  Probe& on(size_t peer, uint64_t owner) { return *session.peer(peer).probeOwnedBy(owner); }
};

TEST_F(ServerCallTest, AnOwnersCallRunsOnTheServerWithTheSendersId) {
  on(1, 1).SpawnPlayer(1, 3, -4);
  EXPECT_TRUE(on(1, 1).calls.empty()) << "a client only sends";
  ASSERT_TRUE(session.stepUntil([&] { return !on(0, 1).calls.empty(); }));
  // The extra steps leave time for a second run to show up, so the count of exactly one also rules
  // out a duplicate.
  session.step(5);
  ASSERT_EQ(on(0, 1).calls.size(), 1u);
  const Probe::Call& call = on(0, 1).calls[0];
  EXPECT_EQ(call.sender, 1u);
  EXPECT_EQ(call.player, 1u);
  EXPECT_EQ(call.bike, 3);
  EXPECT_EQ(call.point, -4);
  EXPECT_TRUE(on(2, 1).calls.empty());
}

TEST_F(ServerCallTest, TheHostsOwnCallRunsAtOnce) {
  on(0, 0).SpawnPlayer(0, 1, 2);
  ASSERT_EQ(on(0, 0).calls.size(), 1u);
  EXPECT_EQ(on(0, 0).calls[0].sender, 0u);
}

TEST_F(ServerCallTest, ACallOnAnObjectTheCallerDoesNotOwnIsRefusedAndNeverRuns) {
  on(2, 1).SpawnPlayer(2, 0, 0);  // client 2 on client 1's object
  on(0, 1).SpawnPlayer(0, 0, 0);  // the host on client 1's object
  EXPECT_TRUE(session.peer(2).log->contains("refused, this peer does not own the object", LogLevel::Warning));
  EXPECT_TRUE(session.peer(0).log->contains("refused, this peer does not own the object", LogLevel::Warning));
  session.step(20);
  // The call must have run on no copy, neither the callers' own nor the one at client 1, which
  // owns the object.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(on(i, 1).calls.empty()) << "peer " << i;
}

TEST_F(ServerCallTest, ASpawnCallGivesTheCallerABikeItOwnsOnEveryPeer) {
  for (size_t i = 0; i < 3; ++i) {
    for (Probe* p : session.peer(i).probes()) p->spawnTemplate = "Bike";
  }
  NetworkObject* firstPlayer = session.peer(0).manager->playerObject(2);
  on(2, 2).SpawnPlayer(2, 0, 7);
  ASSERT_TRUE(session.stepUntil([&] {
    for (size_t i = 0; i < 3; ++i) {
      NetworkObject* bike = session.peer(i).manager->playerObject(2);
      // Client 2 already has a player object from "Player", so only the template name tells that
      // the bike has taken its place.
      if (!bike || bike->templateName() != "Bike") return false;
    }
    return true;
  }));
  session.step(2);
  for (size_t i = 0; i < 3; ++i) {
    NetworkObject* bike = session.peer(i).manager->playerObject(2);
    EXPECT_EQ(bike->OwnerClientId(), 2u);
    EXPECT_EQ(bike->IsOwner(), i == 2) << "peer " << i;
    EXPECT_EQ(bike->GetComponent<Probe>()->ownerAtStart, i == 2);
    EXPECT_EQ(bike->transform().position(), Vec3(7, 0, 0));
    // Three first player objects plus one bike make four probes on each peer.
    EXPECT_EQ(session.peer(i).probes().size(), 4u) << "the first player object stays spawned";
  }
  EXPECT_TRUE(firstPlayer->IsSpawned());
}

}  // namespace
