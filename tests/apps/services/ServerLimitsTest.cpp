/*
 * Checks how the server holds its limits: request rates per player and per address, places in a
 * lobby under simultaneous joins, tokens kept as hashes, and one server to a port. The rate tests
 * set a small budget before building the rig and then move the rig's manual clock, so refills are
 * exact and need no real waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "apps/services/MemoryAuthStore.h"
#include "apps/services/MemoryLobbyStore.h"
#include "apps/services/TokenHash.h"
#include "tests/apps/services/ServerTestRig.h"

using services::testing::ServerTestRig;
using services::testing::TestSettings;

namespace {

TEST(ServerLimitsTest, EachPlayerHasItsOwnRequestBudgetThatRefillsOverTime) {
  auto settings = TestSettings();
  // One request a second with a burst of 3. Three calls pass, the fourth is refused with a wait of
  // 1 second, and advancing by that second buys exactly one more.
  settings.playerRate = {1, 3};
  ServerTestRig rig(settings);
  const auto greedy = rig.signIn();
  const auto other = rig.signIn();

  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, greedy.token).status, 200);
  const auto refused = rig.send("GET", "/v1/lobbies/joined", {}, greedy.token);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.reason(), "RateLimited");
  EXPECT_EQ(refused.retryAfter, "1");
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, other.token).status, 200);

  rig.clock.advance(std::chrono::seconds(1));
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, greedy.token).status, 200);
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, greedy.token).status, 429);
}

TEST(ServerLimitsTest, SignInsAndRefusedTokensAreLimitedPerAddress) {
  auto settings = TestSettings();
  // Half a request a second with a burst of 2. The sign-in and the refused token use one each, so
  // the next sign-in must wait 1 / 0.5 = 2 seconds.
  settings.addressRate = {0.5, 2};
  ServerTestRig rig(settings);
  EXPECT_EQ(rig.send("POST", "/v1/auth/anonymous").status, 201);
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, std::string(64, '0')).reason(), "InvalidToken");
  const auto refused = rig.send("POST", "/v1/auth/anonymous");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.retryAfter, "2");
  rig.clock.advance(std::chrono::seconds(2));
  EXPECT_EQ(rig.send("POST", "/v1/auth/anonymous").status, 201);
}

TEST(ServerLimitsTest, TokensAreStoredOnlyAsTheirHash) {
  auto players = std::make_unique<services::MemoryAuthStore>();
  // Taken before the pointer is moved into the rig. The move hands over ownership but leaves the
  // store where it is, so the reference holds while the rig lives.
  services::MemoryAuthStore& store = *players;
  ServerTestRig rig(TestSettings(), {std::make_unique<services::MemoryLobbyStore>(), std::move(players)});
  const auto player = rig.signIn();
  EXPECT_EQ(store.playerForTokenHash(services::TokenHash::of(player.token)), player.playerId);
  EXPECT_FALSE(store.playerForTokenHash(player.token));
}

TEST(ServerLimitsTest, ConcurrentJoinsNeverOverfillALobby) {
  ServerTestRig rig;
  const auto host = rig.signIn();
  // The host fills one of the 5 places, so of 24 players joining at once 4 get in and 20 are told
  // it is full.
  const std::string lobby = rig.createLobby(host.token, 5);
  std::vector<ServerTestRig::Credentials> players;
  for (int i = 0; i < 24; ++i) players.push_back(rig.signIn());

  std::atomic<int> joined = 0;
  std::atomic<int> full = 0;
  std::vector<std::thread> threads;
  for (const auto& player : players) {
    threads.emplace_back([&, token = player.token] {
      const auto reply = rig.send("POST", "/v1/lobbies/" + lobby + "/join", {}, token);
      if (reply.status == 200) ++joined;
      if (reply.reason() == "LobbyFull") ++full;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(joined, 4);
  EXPECT_EQ(full, 20);
  // The host is already a member, so joining again returns the lobby's state even though it is
  // full.
  const auto state = rig.send("POST", "/v1/lobbies/" + lobby + "/join", {}, host.token);
  EXPECT_EQ(state.body["players"].size(), 5u);
  EXPECT_EQ(state.body["availableSlots"], 0);
}

TEST(ServerLimitsTest, AStoppedServerAnswersNothingAndABusyPortIsReported) {
  ServerTestRig rig;
  auto settings = TestSettings();
  settings.port = rig.server.port();
  services::ServerLog quiet(services::ServerLog::Sink{});
  services::ServicesServer second(settings, rig.clock, quiet);
  EXPECT_THROW(second.start(), std::runtime_error);

  EXPECT_TRUE(rig.server.running());
  rig.server.stop();
  EXPECT_FALSE(rig.server.running());
  // Status 0 means that no HTTP answer came back at all.
  EXPECT_EQ(rig.send("GET", "/v1/health").status, 0);
}

}  // namespace
