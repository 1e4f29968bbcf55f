/*
 * Checks the server's limits: request rates, lobbies per host, token lifetime, stored players,
 * relay slots and lobby seats. Tests usually lower one setting, build a rig from it, use up the
 * limit and check both the refusal and that other players are unaffected. Time-based limits follow
 * the rig's clock, which the tests advance by hand, so hours pass without waiting. Two tests also
 * keep a reference to the player store inside the server, to look at what the replies do not show.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "apps/services/auth/MemoryAuthStore.h"
#include "apps/services/lobby/MemoryLobbyStore.h"
#include "apps/services/auth/TokenHash.h"
#include "tests/apps/services/ServerTestRig.h"

using services::testing::ServerTestRig;
using services::testing::TestSettings;

namespace {

TEST(ServerLimitsTest, EachPlayerHasItsOwnRequestBudgetThatRefillsOverTime) {
  auto settings = TestSettings();
  // One request per second with a burst of three: the first three calls pass, the fourth has to
  // wait one second, and one second later exactly one more passes.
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
  // Half a request per second with a burst of two. The sign-in and the refused token below use up
  // both, and the next one takes 1 / 0.5 = 2 seconds to refill, hence the retry after "2".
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
  // Taken before the move, which hands ownership to the rig but leaves the object where it is. The
  // reference is valid only as long as the rig lives.
  services::MemoryAuthStore& store = *players;
  ServerTestRig rig(TestSettings(), {std::make_unique<services::MemoryLobbyStore>(), std::move(players)});
  const auto player = rig.signIn();
  const int64_t now = rig.clock.nowMs();
  EXPECT_EQ(store.usePlayer(services::TokenHash::of(player.token), 0, now), player.playerId);
  // The raw token finds nobody, so a copy of the stored keys could not be used to sign in.
  EXPECT_FALSE(store.usePlayer(player.token, 0, now));
}

TEST(ServerLimitsTest, AHostKeepsAFewActiveLobbiesAndItsHiddenOnesAreFreedForNewOnes) {
  auto settings = TestSettings();
  settings.maxLobbiesPerHost = 2;
  ServerTestRig rig(settings);
  const auto host = rig.signIn();
  const auto guest = rig.signIn();
  const std::string first = rig.createLobby(host.token);
  const std::string second = rig.createLobby(host.token);
  ASSERT_FALSE(second.empty());
  const auto refused = rig.send("POST", "/v1/lobbies", R"({"name":"Sala","maxPlayers":4})", host.token);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.reason(), "TooManyLobbies");
  // The guest is now in this lobby and, after the next call, in one of its own; the count at the
  // end relies on both.
  EXPECT_EQ(rig.send("POST", "/v1/lobbies/" + first + "/join", {}, guest.token).status, 200);
  EXPECT_FALSE(rig.createLobby(guest.token).empty()) << "the limit is per host";

  // Only the first keeps its heartbeat; the second goes hidden and makes room.
  rig.clock.advance(settings.heartbeatTimeout / 2);
  EXPECT_EQ(rig.send("POST", "/v1/lobbies/" + first + "/heartbeat", {}, host.token).status, 204);
  // The extra millisecond carries the second lobby past its timeout. With a timeout of 30 seconds,
  // it has been silent for 30.001 seconds and the first, which had a heartbeat halfway, for
  // 15.001.
  rig.clock.advance(settings.heartbeatTimeout / 2 + std::chrono::milliseconds(1));
  const std::string third = rig.createLobby(host.token);
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(rig.send("DELETE", "/v1/lobbies/" + second, {}, host.token).reason(), "LobbyNotFound")
      << "the hidden lobby is gone at once, not after the expiry";
  // The first and third lobbies are both active, so the host is at its limit of two again.
  EXPECT_EQ(rig.send("POST", "/v1/lobbies", R"({"name":"Sala","maxPlayers":4})", host.token).reason(),
            "TooManyLobbies");
  // The guest's own lobby missed its heartbeat too, yet it still counts: room is made only among
  // the lobbies of the host that creates a new one.
  const auto joined = rig.send("GET", "/v1/lobbies/joined", {}, guest.token).body["lobbyIds"];
  EXPECT_EQ(joined.size(), 2u) << "the active lobby the guest is in stays";
}

TEST(ServerLimitsTest, TokensExpireWhenUnusedAndEveryUseRenewsThem) {
  auto settings = TestSettings();
  settings.tokenIdleExpiry = std::chrono::hours(1);
  ServerTestRig rig(settings);
  const auto idle = rig.signIn();
  const auto busy = rig.signIn();
  const auto returning = rig.signIn();
  const auto signInWith = [&](const std::string& token) {
    return rig.send("POST", "/v1/auth/anonymous", {}, token);
  };
  // Each step is shorter than the one-hour expiry, but two are longer. Without renewal the second
  // round, at 80 minutes, would already fail; the idle token goes unused for 120 minutes.
  for (int i = 0; i < 3; ++i) {
    rig.clock.advance(std::chrono::minutes(40));
    EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, busy.token).status, 200) << "a call renews";
    EXPECT_EQ(signInWith(returning.token).body["playerId"], returning.playerId) << "a sign-in renews";
  }
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, idle.token).reason(), "InvalidToken");
  EXPECT_EQ(signInWith(idle.token).reason(), "InvalidToken") << "an expired token does not come back";
  EXPECT_EQ(signInWith({}).status, 201) << "the player signs in anew";
}

TEST(ServerLimitsTest, ASignInFloodKeepsThePlayerStoreBoundedAndActivePlayersSignedIn) {
  auto settings = TestSettings();
  settings.maxPlayers = 40;
  auto players = std::make_unique<services::MemoryAuthStore>();
  services::MemoryAuthStore& store = *players;
  ServerTestRig rig(settings, {std::make_unique<services::MemoryLobbyStore>(), std::move(players)});
  const auto active = rig.signIn();
  const auto forgotten = rig.signIn();
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(rig.send("POST", "/v1/auth/anonymous").status, 201);
    // The active player is seen once per 20 sign-ins, so fewer newcomers than the limit of 40 come
    // between its uses. With longer gaps it could be pushed out like the forgotten one.
    if (i % 20 == 0) {
      EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, active.token).status, 200);
    }
    rig.clock.advance(std::chrono::milliseconds(10));
  }
  EXPECT_LE(store.playerCount(), 40u);
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, active.token).status, 200);
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, forgotten.token).reason(), "InvalidToken");
}

TEST(ServerLimitsTest, APlayerHoldsOneSlotOfARelayAllocation) {
  ServerTestRig rig;
  const auto host = rig.signIn();
  const auto greedy = rig.signIn();
  const auto other = rig.signIn();
  const auto allocation = rig.send("POST", "/v1/relay/allocations", R"({"maxConnections":3})", host.token).body;
  const std::string code =
      rig.send("GET", "/v1/relay/allocations/" + allocation["allocationId"].get<std::string>() + "/joincode", {},
               host.token)
          .body["joinCode"];
  const std::string join = nlohmann::json{{"joinCode", code}}.dump();
  const auto first = rig.send("POST", "/v1/relay/join", join, greedy.token);
  EXPECT_EQ(first.status, 200);
  const auto again = rig.send("POST", "/v1/relay/join", join, greedy.token);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["connectionData"], first.body["connectionData"]) << "its own slot again, not a second one";
  // The host gets no slot of its own allocation although some are open, as the next join shows.
  const auto refused = rig.send("POST", "/v1/relay/join", join, host.token);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.reason(), "AllocationFull");
  EXPECT_EQ(rig.send("POST", "/v1/relay/join", join, other.token).status, 200) << "the other slots stay free";
}

TEST(ServerLimitsTest, ConcurrentJoinsNeverOverfillALobby) {
  ServerTestRig rig;
  const auto host = rig.signIn();
  const std::string lobby = rig.createLobby(host.token, 5);
  // Signed in before any thread starts, so that only the joins race.
  std::vector<ServerTestRig::Credentials> players;
  for (int i = 0; i < 24; ++i) players.push_back(rig.signIn());

  std::atomic<int> joined = 0;
  std::atomic<int> full = 0;
  std::vector<std::thread> threads;
  for (const auto& player : players) {
    // The token is copied into the thread, since the loop variable moves on before the thread may
    // run. The rest is captured by reference and must outlive the join loop below.
    threads.emplace_back([&, token = player.token] {
      const auto reply = rig.send("POST", "/v1/lobbies/" + lobby + "/join", {}, token);
      if (reply.status == 200) ++joined;
      if (reply.reason() == "LobbyFull") ++full;
    });
  }
  for (auto& thread : threads) thread.join();
  // The host has one of the five seats, which leaves four. 4 + 20 accounts for the 24 players, so
  // no join ended in another way.
  EXPECT_EQ(joined, 4);
  EXPECT_EQ(full, 20);
  // A member who joins again gets the lobby's state even when it is full, which makes this a way
  // to read it.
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

  // The failed start of the second server must not disturb the one that holds the port.
  EXPECT_TRUE(rig.server.running());
  rig.server.stop();
  EXPECT_FALSE(rig.server.running());
  // Status 0 means that no HTTP reply came back.
  EXPECT_EQ(rig.send("GET", "/v1/health").status, 0);
}

}  // namespace
