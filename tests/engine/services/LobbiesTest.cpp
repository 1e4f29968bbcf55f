/*
 * Drives the lobby calls of several signed-in players against the rig's server and checks both the
 * answers and the refusals. The fixture signs in a host and a guest; tests add further players
 * where someone outside the lobby is needed. Calls return tasks, which the rig either awaits for
 * their value or expects to fail with a LobbyServiceException whose reason is compared. Joining a
 * lobby one is already in changes nothing, so several tests use it to read the current state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/services/LobbyServiceException.h"
#include "tests/engine/services/ServicesTestRig.h"

using namespace engine;
using engine::testing::ServicesTestRig;

namespace {

// Keeps the order of the lobby's player list, so comparisons also check that the host comes before
// a later guest.
std::vector<std::string> PlayerIds(const Lobby& lobby) {
  std::vector<std::string> ids;
  for (const auto& player : lobby.players) ids.push_back(player.id);
  return ids;
}

// The rig is declared first because the players are created from it; members are destroyed in
// reverse order, so it also outlives them.
struct LobbiesTest : ::testing::Test {
  ServicesTestRig rig;
  std::unique_ptr<ServicesTestRig::Player> host = rig.signedInPlayer();
  std::unique_ptr<ServicesTestRig::Player> guest = rig.signedInPlayer();

  Lobby createLobby(int maxPlayers = 4, CreateLobbyOptions options = {}) {
    return rig.await(host->lobbies().CreateLobby("Sala", maxPlayers, options));
  }
  // Accepts only tasks without a value. Calls that return a lobby or a query response go through
  // rig.failure directly.
  ServicesErrorReason refusal(const Task<void>& task) {
    return rig.failure<LobbyServiceException>(task).reason();
  }
};

TEST_F(LobbiesTest, HostAndGuestCreateFindJoinKeepAliveLeaveAndDelete) {
  CreateLobbyOptions options;
  // One entry per visibility: the creator sees all three, a query shows only VERSION, and a joined
  // guest sees VERSION and START_KEY but not NOTE.
  options.data["START_KEY"] = {DataVisibility::Member, "JOIN42"};
  options.data["VERSION"] = {DataVisibility::Public, "0.1.0"};
  options.data["NOTE"] = {DataVisibility::Private, "host only"};
  const Lobby created = createLobby(4, options);
  EXPECT_EQ(created.id.size(), 32u);
  EXPECT_EQ(created.name, "Sala");
  EXPECT_EQ(created.maxPlayers, 4);
  EXPECT_FALSE(created.isPrivate);
  EXPECT_EQ(created.hostId, host->id());
  EXPECT_EQ(PlayerIds(created), std::vector<std::string>{host->id()});
  // The host takes a slot on creation, so 4 - 1 = 3 remain; after the guest joins it is 4 - 2 = 2.
  EXPECT_EQ(created.availableSlots, 3);
  // Equal because nothing has changed the lobby since it was created.
  EXPECT_EQ(created.created, created.lastUpdated);
  EXPECT_EQ(created.data.size(), 3u);

  QueryLobbiesOptions query;
  query.filters.push_back({QueryFilter::Field::AvailableSlots, QueryFilter::Op::GT, "0"});
  const QueryResponse found = rig.await(guest->lobbies().QueryLobbies(query));
  ASSERT_EQ(found.results.size(), 1u);
  EXPECT_EQ(found.results[0].id, created.id);
  EXPECT_FALSE(found.continuationToken);
  // Query results carry public data only.
  ASSERT_EQ(found.results[0].data.size(), 1u);
  EXPECT_EQ(found.results[0].data.at("VERSION").value, "0.1.0");

  const Lobby joined = rig.await(guest->lobbies().JoinLobbyById(created.id));
  EXPECT_EQ(PlayerIds(joined), (std::vector<std::string>{host->id(), guest->id()}));
  EXPECT_EQ(joined.availableSlots, 2);
  EXPECT_EQ(joined.data.at("START_KEY").value, "JOIN42");
  EXPECT_EQ(joined.data.at("START_KEY").visibility, DataVisibility::Member);
  EXPECT_FALSE(joined.data.contains("NOTE"));

  // Joining again changes nothing.
  EXPECT_EQ(PlayerIds(rig.await(guest->lobbies().JoinLobbyById(created.id))), PlayerIds(joined));

  const std::vector<std::string> expected{created.id};
  EXPECT_EQ(rig.await(host->lobbies().GetJoinedLobbies()), expected);
  EXPECT_EQ(rig.await(guest->lobbies().GetJoinedLobbies()), expected);

  // Stays below the 30 seconds without a heartbeat after which a lobby is hidden from queries.
  rig.clock.advance(std::chrono::seconds(5));
  rig.await(host->lobbies().SendHeartbeatPing(created.id));

  // Leaving is the same call as removing a player, with one's own id.
  rig.await(guest->lobbies().RemovePlayer(created.id, guest->id()));
  EXPECT_TRUE(rig.await(guest->lobbies().GetJoinedLobbies()).empty());

  rig.await(host->lobbies().DeleteLobby(created.id));
  EXPECT_TRUE(rig.await(host->lobbies().GetJoinedLobbies()).empty());
  // Deleting twice is reported as not found, not accepted silently.
  EXPECT_EQ(refusal(host->lobbies().DeleteLobby(created.id)), ServicesErrorReason::LobbyNotFound);
  EXPECT_EQ(rig.failure<LobbyServiceException>(guest->lobbies().JoinLobbyById(created.id)).reason(),
            ServicesErrorReason::LobbyNotFound);
}

TEST_F(LobbiesTest, OnlyTheHostMayManageTheLobbyAndOnlyThemselvesMayPlayersRemove) {
  const Lobby lobby = createLobby();
  rig.await(guest->lobbies().JoinLobbyById(lobby.id));
  // Signed in but never joins, which separates a missing right from a missing membership in the
  // cases below.
  auto outsider = rig.signedInPlayer();

  struct Case {
    const char* what;
    std::function<Task<void>()> call;
    ServicesErrorReason reason;
  };
  // The right to remove is checked apart from membership. An outsider removing the guest is
  // Forbidden, while an outsider removing itself passes that rule and fails with PlayerNotFound,
  // as does the host removing someone who never joined. An id that is no id, even one shaped like
  // a path, gets the same answer as an unknown lobby.
  const std::vector<Case> cases{
      {"guest heartbeat", [&] { return guest->lobbies().SendHeartbeatPing(lobby.id); }, ServicesErrorReason::Forbidden},
      {"guest delete", [&] { return guest->lobbies().DeleteLobby(lobby.id); }, ServicesErrorReason::Forbidden},
      {"guest removes host", [&] { return guest->lobbies().RemovePlayer(lobby.id, host->id()); },
       ServicesErrorReason::Forbidden},
      {"outsider removes guest", [&] { return outsider->lobbies().RemovePlayer(lobby.id, guest->id()); },
       ServicesErrorReason::Forbidden},
      {"outsider leaves", [&] { return outsider->lobbies().RemovePlayer(lobby.id, outsider->id()); },
       ServicesErrorReason::PlayerNotFound},
      {"host removes outsider", [&] { return host->lobbies().RemovePlayer(lobby.id, outsider->id()); },
       ServicesErrorReason::PlayerNotFound},
      {"heartbeat of no lobby", [&] { return host->lobbies().SendHeartbeatPing(std::string(32, 'f')); },
       ServicesErrorReason::LobbyNotFound},
      {"malformed lobby id", [&] { return host->lobbies().DeleteLobby("../../health"); },
       ServicesErrorReason::LobbyNotFound},
  };
  // The cases share one lobby and must all be refused; a call that went through would change the
  // members the later cases rely on.
  for (const auto& c : cases) {
    const auto error = rig.failure<LobbyServiceException>(c.call());
    EXPECT_EQ(error.reason(), c.reason) << c.what;
    EXPECT_FALSE(std::string(error.what()).empty()) << c.what;
  }

  // Nothing above changed the lobby; the host may remove the guest.
  EXPECT_EQ(PlayerIds(rig.await(host->lobbies().JoinLobbyById(lobby.id))),
            (std::vector<std::string>{host->id(), guest->id()}));
  rig.await(host->lobbies().RemovePlayer(lobby.id, guest->id()));
  EXPECT_TRUE(rig.await(guest->lobbies().GetJoinedLobbies()).empty());
}

TEST_F(LobbiesTest, AHostThatLeavesHandsTheLobbyOnAndTheLastPlayerOutDeletesIt) {
  const Lobby lobby = createLobby();
  rig.await(guest->lobbies().JoinLobbyById(lobby.id));

  rig.await(host->lobbies().RemovePlayer(lobby.id, host->id()));
  // The guest is already a member, so this join only reads the lobby after the change of host.
  const Lobby handedOn = rig.await(guest->lobbies().JoinLobbyById(lobby.id));
  EXPECT_EQ(handedOn.hostId, guest->id());
  EXPECT_EQ(PlayerIds(handedOn), std::vector<std::string>{guest->id()});
  // Heartbeats are refused to guests, so success shows that the new host received the rights along
  // with the title.
  rig.await(guest->lobbies().SendHeartbeatPing(lobby.id));

  // Nobody is left to take over, so the lobby goes away and a join finds nothing.
  rig.await(guest->lobbies().RemovePlayer(lobby.id, guest->id()));
  EXPECT_EQ(rig.failure<LobbyServiceException>(host->lobbies().JoinLobbyById(lobby.id)).reason(),
            ServicesErrorReason::LobbyNotFound);
}

TEST_F(LobbiesTest, FullAndPrivateLobbiesRefuseNewPlayers) {
  // The host and the guest fill both slots, so the third player is the first to be refused.
  const Lobby full = createLobby(2);
  rig.await(guest->lobbies().JoinLobbyById(full.id));
  auto late = rig.signedInPlayer();
  EXPECT_EQ(rig.failure<LobbyServiceException>(late->lobbies().JoinLobbyById(full.id)).reason(),
            ServicesErrorReason::LobbyFull);

  CreateLobbyOptions hidden;
  hidden.isPrivate = true;
  const Lobby secret = createLobby(4, hidden);
  EXPECT_TRUE(secret.isPrivate);
  EXPECT_EQ(rig.failure<LobbyServiceException>(late->lobbies().JoinLobbyById(secret.id)).reason(),
            ServicesErrorReason::LobbyPrivate);
  // Without filters a full lobby is still listed; only the private one is left out.
  const QueryResponse listed = rig.await(late->lobbies().QueryLobbies());
  ASSERT_EQ(listed.results.size(), 1u);
  EXPECT_EQ(listed.results[0].id, full.id);
}

TEST_F(LobbiesTest, InvalidLobbiesAreRefusedWithTheServiceMessage) {
  // Each case breaks one rule while its other value is acceptable, so the refusal can be traced to
  // that value.
  struct Case {
    std::string name;
    int maxPlayers;
  };
  // The 65 characters are one above the limit, and 0 and 101 players fall outside the accepted
  // range. A control character is refused, and so is a name that is not valid UTF-8: the byte C3
  // opens a two-byte sequence that 28 cannot continue.
  for (const Case& c : std::vector<Case>{{"", 4}, {std::string(65, 'x'), 4}, {"Sala", 0}, {"Sala", 101},
                                         {"Tab\tName", 4}, {"\xC3\x28", 4}}) {
    const auto error = rig.failure<LobbyServiceException>(host->lobbies().CreateLobby(c.name, c.maxPlayers));
    EXPECT_EQ(error.reason(), ServicesErrorReason::InvalidArgument) << c.name << " " << c.maxPlayers;
    EXPECT_FALSE(std::string(error.what()).empty());
  }
  // Up to 64 characters, whatever the script, and the zero-width space.
  for (const std::string& name : {std::string(64, 'x'), std::string("Sal\xE2\x80\x8B"), std::string("Ação")}) {
    // The name must come back unchanged. The lobbies are not deleted in between, so one host may
    // own several at once.
    EXPECT_EQ(rig.await(host->lobbies().CreateLobby(name, 4)).name, name);
  }
}

TEST_F(LobbiesTest, EveryLobbyCallFailsAsUnauthorizedWhenNotSignedIn) {
  // Initialized but not signed in, so the failure cannot be blamed on missing initialization.
  ServicesTestRig::Player stranger(rig.world, rig.url());
  rig.await(stranger.services.Initialize());
  Lobbies& lobbies = stranger.lobbies();
  const std::string id(32, 'a');
  // The calls return tasks of different types; taking the exception from each lets one list hold
  // them all. Nothing is awaited, so each task must already have failed when its call returns.
  const std::vector<std::function<std::exception_ptr()>> calls{
      [&] { return lobbies.CreateLobby("Sala", 4).exception(); },
      [&] { return lobbies.QueryLobbies().exception(); },
      [&] { return lobbies.JoinLobbyById(id).exception(); },
      [&] { return lobbies.GetJoinedLobbies().exception(); },
      [&] { return lobbies.RemovePlayer(id, id).exception(); },
      [&] { return lobbies.DeleteLobby(id).exception(); },
      [&] { return lobbies.SendHeartbeatPing(id).exception(); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::exception_ptr failure = calls[i]();
    // Rethrowing a null exception pointer is undefined, so a call that did not fail has to end the
    // test here.
    ASSERT_TRUE(failure) << "call " << i;
    try {
      std::rethrow_exception(failure);
    } catch (const LobbyServiceException& error) {
      EXPECT_EQ(error.reason(), ServicesErrorReason::Unauthorized) << "call " << i;
    }
  }
}

TEST_F(LobbiesTest, ALobbyCallWithoutAnAnswerIsALobbyServiceFailure) {
  // Both players signed in while the fixture was built, so only the query meets the stopped
  // server.
  rig.server->stop();
  const auto error = rig.failure<LobbyServiceException>(host->lobbies().QueryLobbies());
  EXPECT_EQ(error.reason(), ServicesErrorReason::NetworkError);
  // Losing the connection does not sign the player out.
  EXPECT_TRUE(host->auth().IsSignedIn());
}

}  // namespace
