/*
 * Exercises the relay's allocation calls against the rig's server: a host reserves an allocation
 * and asks for its join code, and guests trade that code for slots of their own. The calls return
 * tasks; rig.await gives a task's result and rig.failure the exception it ended with. The tests
 * follow the identifiers and keys handed out, the reason given for each refusal, and the number of
 * allocations one player may hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "apps/services/relay/JoinCode.h"
#include "engine/services/RelayServiceException.h"
#include "tests/engine/services/ServicesTestRig.h"

using namespace engine;
using engine::testing::ServicesTestRig;

namespace {

struct RelayTest : ::testing::Test {
  // Declared before the players because it creates them; members are destroyed in reverse order,
  // so it also outlives them.
  ServicesTestRig rig;
  std::unique_ptr<ServicesTestRig::Player> host = rig.signedInPlayer();
  std::unique_ptr<ServicesTestRig::Player> guest = rig.signedInPlayer();
  std::unique_ptr<ServicesTestRig::Player> third = rig.signedInPlayer();

  Relay& relayOf(ServicesTestRig::Player& player) { return player.services.relay(); }
  // Reduces a failed task to its reason whatever its result type, so that calls returning
  // different things fit into one table of cases.
  template <class T>
  ServicesErrorReason refusal(const Task<T>& task) {
    return rig.failure<RelayServiceException>(task).reason();
  }
};

TEST_F(RelayTest, AHostAllocatesGetsAStableCodeAndAGuestJoinsByIt) {
  const Allocation allocation = rig.await(relayOf(*host).CreateAllocation(4));
  EXPECT_EQ(allocation.allocationId.size(), 32u);
  EXPECT_EQ(allocation.connectionData.size(), 16u);
  EXPECT_EQ(allocation.key.size(), 32u);
  EXPECT_EQ(allocation.maxConnections, 4);
  // A set, so the order in which the endpoints are listed does not matter. Both types share one
  // port, and only dtls is marked secure.
  std::set<std::string> types;
  for (const auto& endpoint : allocation.serverEndpoints) {
    types.insert(endpoint.connectionType);
    EXPECT_EQ(endpoint.host, "127.0.0.1");
    EXPECT_EQ(endpoint.port, rig.server->relay().port());
    EXPECT_EQ(endpoint.secure, endpoint.connectionType == "dtls");
  }
  EXPECT_EQ(types, (std::set<std::string>{"dtls", "udp"}));

  const std::string code = rig.await(relayOf(*host).GetJoinCode(allocation.allocationId));
  EXPECT_TRUE(services::JoinCode::isWellFormed(code)) << code;
  EXPECT_EQ(rig.await(relayOf(*host).GetJoinCode(allocation.allocationId)), code);

  const JoinAllocation joined = rig.await(relayOf(*guest).JoinAllocation(code));
  EXPECT_EQ(joined.allocationId, allocation.allocationId);
  EXPECT_EQ(joined.hostConnectionData, allocation.connectionData);
  EXPECT_EQ(joined.key.size(), 32u);
  EXPECT_NE(joined.key, allocation.key) << "a client holds its own slot's key, never the host's";
  EXPECT_NE(joined.connectionData, allocation.connectionData) << "a slot of its own";
  // Joining twice with the same code must hand back the slot already held, not use up another of
  // the four connections.
  const JoinAllocation again = rig.await(relayOf(*guest).JoinAllocation(code));
  EXPECT_EQ(again.connectionData, joined.connectionData) << "one slot per player";
  EXPECT_EQ(again.key, joined.key);
  const JoinAllocation other = rig.await(relayOf(*third).JoinAllocation(code));
  EXPECT_NE(other.key, joined.key) << "each client slot has its own key";
  EXPECT_EQ(joined.serverEndpoints.size(), allocation.serverEndpoints.size());

  // The first allocation still exists, so the host now holds two, and their ids, keys and codes
  // must all differ.
  const Allocation another = rig.await(relayOf(*host).CreateAllocation(4));
  EXPECT_NE(another.allocationId, allocation.allocationId);
  EXPECT_NE(another.key, allocation.key);
  EXPECT_NE(rig.await(relayOf(*host).GetJoinCode(another.allocationId)), code);
}

TEST_F(RelayTest, RefusalsArriveAsRelayServiceFailuresWithTheirReason) {
  // Room for a single connection, which the guest's join below takes, so the third player later
  // finds the allocation full.
  const Allocation allocation = rig.await(relayOf(*host).CreateAllocation(1));
  const std::string code = rig.await(relayOf(*host).GetJoinCode(allocation.allocationId));
  rig.await(relayOf(*guest).JoinAllocation(code));
  // Initialised but never signed in, so the missing sign-in is what its call is refused for.
  ServicesTestRig::Player signedOut(rig.world, rig.url());
  rig.await(signedOut.services.Initialize());

  // The attempts are lambdas, so each call is made only when the loop reaches it. 0 and 101 sit
  // just outside the accepted range. The guest has joined the allocation, yet asking for its code
  // gets the same answer as an unknown id. The unknown code is picked to differ from the real one,
  // should that happen to be AAAAAA.
  const std::vector<std::tuple<const char*, std::function<ServicesErrorReason()>, ServicesErrorReason>> cases = {
      {"no connections", [&] { return refusal(relayOf(*host).CreateAllocation(0)); },
       ServicesErrorReason::InvalidArgument},
      {"over 100", [&] { return refusal(relayOf(*host).CreateAllocation(101)); }, ServicesErrorReason::InvalidArgument},
      {"another player's code", [&] { return refusal(relayOf(*guest).GetJoinCode(allocation.allocationId)); },
       ServicesErrorReason::AllocationNotFound},
      {"an id that is no id", [&] { return refusal(relayOf(*host).GetJoinCode("../lobbies")); },
       ServicesErrorReason::AllocationNotFound},
      {"an unknown allocation", [&] { return refusal(relayOf(*host).GetJoinCode(std::string(32, '0'))); },
       ServicesErrorReason::AllocationNotFound},
      {"a full allocation", [&] { return refusal(relayOf(*third).JoinAllocation(code)); },
       ServicesErrorReason::AllocationFull},
      {"an unknown code", [&] { return refusal(relayOf(*guest).JoinAllocation(code == "AAAAAA" ? "BBBBBB" : "AAAAAA")); },
       ServicesErrorReason::JoinCodeNotFound},
      {"a code that is no code", [&] { return refusal(relayOf(*guest).JoinAllocation("abc")); },
       ServicesErrorReason::JoinCodeNotFound},
      {"not signed in", [&] { return refusal(signedOut.services.relay().CreateAllocation(2)); },
       ServicesErrorReason::Unauthorized},
  };
  for (const auto& [name, attempt, expected] : cases) {
    // Names are compared so that a mismatch prints words; the std::string makes it a comparison of
    // text, not of pointers.
    EXPECT_EQ(ServicesErrorReasonName(attempt()), std::string(ServicesErrorReasonName(expected))) << name;
  }
  const auto failure = rig.failure<RelayServiceException>(relayOf(*third).JoinAllocation(code));
  EXPECT_STREQ(failure.what(), "The relay allocation is full.");
}

TEST_F(RelayTest, APlayerHoldsALimitedNumberOfAllocations) {
  // Read from the default settings, so the test follows a changed limit as long as the rig's
  // server runs with those defaults.
  const int limit = services::RelaySettings{}.maxAllocationsPerPlayer;
  for (int i = 0; i < limit; ++i) rig.await(relayOf(*host).CreateAllocation(2));
  EXPECT_EQ(refusal(relayOf(*host).CreateAllocation(2)), ServicesErrorReason::TooManyAllocations);
  rig.await(relayOf(*guest).CreateAllocation(2));  // others are not affected

  // Once they end (never bound, here), the player may allocate again.
  rig.clock.advance(services::RelaySettings{}.unboundTimeout);
  // The rig's clock is moved instead of waiting, and the length of the timeout itself has to be
  // enough to free a place.
  rig.await(relayOf(*host).CreateAllocation(2));
}

}  // namespace
