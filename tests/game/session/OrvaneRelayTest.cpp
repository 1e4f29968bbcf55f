// The riding scene's session with the game services and the relay in this
// process: hosting, joining and offline play, failed starts, the lobby
// heartbeat, the focus watchdog and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>

#include "content/moto/MotoTemplates.h"
#include "content/scenes/RidingScene.h"
#include "engine/core/Application.h"
#include "engine/net/NetworkTransport.h"
#include "engine/relay/RelayTransportDriver.h"
#include "engine/services/Lobbies.h"
#include "game/common/PrefKeys.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorCelular.h"
#include "game/session/ServicesAccess.h"
#include "game/session/SessionLeave.h"
#include "game/session/SessionState.h"
#include "tests/game/session/HoldingProxy.h"
#include "tests/game/session/RidingRig.h"

using namespace engine;
using namespace sessiontest;
using Ridcore::ControladorCelular;
using Ridcore::RidingScene::SpawnPoints;

namespace {

namespace keys = Ridcore::PrefKeys;

// The three texts below are the fixed beginnings of stored errors; the cause of the failure is
// appended to them. Tests compare the beginning and, where it matters, look for the remainder in
// the log.
const std::string kHostFailure =
    "Não foi possivel estabelecer uma conexão com o servidor, por favor cheque sua conexão a internet. \n"
    "Error message: ";
const std::string kClientFailure =
    "Não foi possivel se conectar, Talvez o Host tenha fechado o servidor ou o servidor está cheio. \n"
    "Error message: ";
const std::string kConnectionLost =
    "Não foi possivel continuar uma conexão com o servidor, cheque se a sua conexão a internet é estavel. "
    "Se o problema persistir reinicie o jogo. \nMensagem de Erro: ";

// Builds the step that fills a peer's preferences before its scene starts. Mode 0 hosts online, 1
// joins the given lobby, 2 plays offline, and the tests use 3 as a value that starts nothing. The
// arguments are captured by value because the function runs after this call has returned.
std::function<void(PlayerPrefs&)> Mode(int mode, const std::string& lobbyId = {}) {
  return [mode, lobbyId](PlayerPrefs& prefs) {
    prefs.SetInt(keys::kMode, mode);
    if (!lobbyId.empty()) prefs.SetString(keys::kLobbyId, lobbyId);
  };
}

// A client comes from the menu, which has signed the player in.
PeerOptions SignedIn() {
  PeerOptions options;
  options.signedIn = true;
  return options;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // The text has to be longer than the prefix, so an error message without a cause does not pass.
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Where a bike stands a few frames after it spawned there (it settles on its wheels).
bool AtASpawnPoint(const NetworkObject& bike) {
  // Compares x and z only, since the height changes while the bike settles.
  const Vec3 at = bike.transform().position();
  return std::any_of(SpawnPoints().begin(), SpawnPoints().end(),
                     [&](const Vec3& p) { return glm::distance(Vec2(at.x, at.z), Vec2(p.x, p.z)) < 0.1f; });
}

std::string Dump(const CaptureLogSink& log) {
  std::string out;
  for (const LogEntry& e : log.entries()) out += std::string(LogLevelName(e.level)) + " " + e.text + "\n";
  return out;
}

// The owner-only parts of a bike: its on-screen controls and their canvas.
bool HasOwnerParts(const NetworkObject& bike) {
  return bike.GetComponent<ControladorCelular>() &&
         bike.transform().Find(Ridcore::MotoTemplates::kControlsCanvas) != nullptr;
}

// Times come from the log's real-time stamps, and only entries whose whole text equals `text`
// count.
std::vector<double> TimesOf(const CaptureLogSink& log, const std::string& text) {
  std::vector<double> times;
  for (const LogEntry& e : log.entries()) {
    if (e.text == text) times.push_back(e.realTime);
  }
  return times;
}

// Gives each test a rig that holds the services and any number of peers, each with its own world,
// preferences and log. startHost() brings up an online host, and joinClient() adds a client to
// that host's lobby; both go through settle(), which steps the rig until a condition holds. Their
// checks are not fatal, so a failed start is reported with its log and the test continues.
class OrvaneRelayTest : public ::testing::Test {
 protected:
  RidingRig rig;

  // Steps until `peer`'s session is over its start; tracks whether the
  // loading screen showed meanwhile.
  bool settle(RidingPeer& peer, const std::function<bool()>& started, bool* screenShown = nullptr) {
    const bool done = rig.stepUntil([&] {
      // Sampled on each step because the loading screen is hidden again by the time the start is
      // complete. The pointer is checked first, as the screen does not exist until the scene is
      // built.
      if (screenShown && peer.loadingScreen() && peer.loadingScreen()->activeSelf()) *screenShown = true;
      return started();
    });
    if (!done) ADD_FAILURE() << "the start did not complete; its log:\n" << Dump(*peer.log);
    return done;
  }

  // An online host whose bike has spawned.
  RidingPeer& startHost(const std::function<void(PlayerPrefs&)>& prepare = {}, bool* screenShown = nullptr) {
    RidingPeer& host = rig.addPeer(prepare);
    EXPECT_TRUE(settle(
        host,
        [&] { return host.session() && host.session()->lobby && host.manager()->IsHost() && host.bikeOf(0); },
        screenShown));
    rig.step(3);
    return host;
  }

  // A client of `host`'s lobby, with both bikes on both peers.
  RidingPeer& joinClient(RidingPeer& host, bool* screenShown = nullptr) {
    // The host must already have its lobby, as startHost() ensures, because its id is read here
    // without a check.
    RidingPeer& client = rig.addPeer(Mode(1, host.session()->lobby->id), SignedIn());
    EXPECT_TRUE(settle(
        client,
        [&] {
          // Bike 1 is the one owned by the first client, so this wait fits one client per host.
          // Both peers must show it, because a spawn reaches them at different times.
          return client.bikeOf(0) && client.bikeOf(1) && host.bikeOf(1) && client.manager()->IsConnectedClient();
        },
        screenShown));
    rig.step(3);
    return client;
  }

  Lobby onlyLobby() {
    // Asks as an outside player, so the result holds what the public listing shows and not what
    // the host knows.
    const QueryResponse found = rig.await(rig.observer().lobbies().QueryLobbies());
    EXPECT_EQ(found.results.size(), 1u);
    // The size check above is not fatal, so an empty result must not be indexed.
    return found.results.empty() ? Lobby{} : found.results[0];
  }
};

TEST_F(OrvaneRelayTest, WithNothingStoredItHostsOnlineThroughTheRelayWithAPublicLobby) {
  bool screenShown = false;
  RidingPeer& host = startHost([](PlayerPrefs& p) { p.SetInt(keys::kBikeId, 1); }, &screenShown);
  Ridcore::OrvaneRelay& session = *host.session();
  EXPECT_EQ(session.mode, 0);
  EXPECT_EQ(rig.services.server->relayAllocations(), 1u);
  ASSERT_TRUE(session.lobbyAll);
  EXPECT_EQ(session.lobbyAll->maxConnections, 5) << "\"LobbyMaxPlayers\" unset reads 5";

  // The lobby as others find it: public, with the version and without the join code.
  const Lobby listed = onlyLobby();
  EXPECT_EQ(listed.id, session.lobby->id);
  // With no name stored, the lobby is created under this fallback text.
  EXPECT_EQ(listed.name, "Error.Name.null");
  EXPECT_EQ(listed.maxPlayers, 5);
  EXPECT_FALSE(listed.isPrivate);
  ASSERT_EQ(listed.data.size(), 1u);
  EXPECT_EQ(listed.data.at("VERSION").value, Application::version());
  // Members also read the join code, which opens the host's allocation.
  const Lobby joined = rig.await(rig.observer().lobbies().JoinLobbyById(listed.id));
  ASSERT_EQ(joined.data.count("START_KEY"), 1u);
  EXPECT_EQ(joined.data.at("START_KEY").visibility, DataVisibility::Member);
  // Redeeming the code leads back to the host's own allocation id, which proves that the lobby
  // carries the right code.
  const JoinAllocation slot = rig.await(rig.observer().services.relay().JoinAllocation(joined.data.at("START_KEY").value));
  EXPECT_EQ(slot.allocationId, session.lobbyAll->allocationId);

  // The cast yields null for any driver other than the relay's, so it also tells which way the
  // session is connected.
  auto* relay = dynamic_cast<RelayTransportDriver*>(host.manager()->driver());
  ASSERT_NE(relay, nullptr) << "the host runs through the relay";
  EXPECT_TRUE(relay->bound());

  EXPECT_TRUE(screenShown);
  EXPECT_FALSE(host.loadingScreen()->activeSelf());

  // The host's own bike, from "IdBike", at a spawn point.
  NetworkObject* bike = host.bikeOf(0);
  ASSERT_NE(bike, nullptr);
  EXPECT_TRUE(bike->IsOwner());
  EXPECT_TRUE(bike->IsPlayerObject());
  EXPECT_EQ(bike->templateName(), Ridcore::RidingScene::Prefabs()[1]);
  EXPECT_TRUE(AtASpawnPoint(*bike));
  EXPECT_TRUE(HasOwnerParts(*bike)) << "the owner keeps everything";
}

class HeartbeatTimingTest : public OrvaneRelayTest, public ::testing::WithParamInterface<float> {};

// The rounds count real time: a game clock running at half speed (or
// stopped) changes nothing.
TEST_P(HeartbeatTimingTest, TheHostsHeartbeatRoundsCome13SecondsOfRealTimeApart) {
  RidingPeer& host = startHost();
  host.world->time().setTimeScale(GetParam());
  // Small frames keep the service calls' latency (counted in frames) far
  // below the tolerance, however loaded the machine is.
  ASSERT_TRUE(rig.stepUntil([&] { return TimesOf(*host.log, "Here").size() >= 3; }, 0.02, 60));
  const std::vector<double> rounds = TimesOf(*host.log, "Here");
  ASSERT_EQ(rounds.size(), 3u);
  for (size_t i = 1; i < rounds.size(); ++i) {
    EXPECT_GE(rounds[i] - rounds[i - 1], 13.0);
    EXPECT_LT(rounds[i] - rounds[i - 1], 13.6);
  }
  EXPECT_TRUE(rig.stepUntil([&] { return rig.requests("heartbeat") == 3; }));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HeartbeatTimingTest, ::testing::Values(1.0f, 0.5f),
                         [](const auto& info) { return info.param == 1.0f ? "GameTimeAsReal" : "GameTimeAtHalf"; });

TEST_F(OrvaneRelayTest, AClientJoinsTheLobbyAndTheRelayAndEachPeerOwnsItsOwnBike) {
  RidingPeer& host = startHost();
  const std::string lobbyId = host.session()->lobby->id;
  bool screenShown = false;
  RidingPeer& client = joinClient(host, &screenShown);

  ASSERT_NE(client.session(), nullptr);
  EXPECT_EQ(client.session()->mode, 1);
  for (const std::string& line : {"joining lobby: " + lobbyId, std::string("Joined lobby"),
                                  std::string("joining relay server: "), std::string("Joined Relay Server?: True")}) {
    EXPECT_TRUE(client.log->contains(line, LogLevel::Info)) << line;
  }
  EXPECT_EQ(client.session()->lobby->id, lobbyId);
  auto* relay = dynamic_cast<RelayTransportDriver*>(client.manager()->driver());
  ASSERT_NE(relay, nullptr) << "the client connects through the relay";
  EXPECT_TRUE(relay->bound());
  EXPECT_TRUE(screenShown);
  EXPECT_FALSE(client.loadingScreen()->activeSelf()) << "hidden once the client started and connected";

  const uint64_t clientId = client.manager()->LocalClientId();
  ASSERT_EQ(clientId, 1u);
  for (RidingPeer* peer : {&host, &client}) {
    const uint64_t self = peer->manager()->LocalClientId();
    ASSERT_EQ(peer->bikeCount(), 2u);
    for (uint64_t owner : {uint64_t{0}, clientId}) {
      NetworkObject& bike = *peer->bikeOf(owner);
      EXPECT_EQ(bike.IsOwner(), owner == self);
      EXPECT_TRUE(bike.IsPlayerObject());
      // Every peer prunes the copies it does not own, the host included.
      EXPECT_EQ(HasOwnerParts(bike), owner == self) << "peer " << self << ", bike of " << owner;
      EXPECT_EQ(bike.transform().Find(Ridcore::Tags::kCameraCanvasName) != nullptr, owner == self) << "camera pair";
    }
  }
}

TEST_F(OrvaneRelayTest, OfflineItStartsALocalHostWithoutServicesOrLoadingScreen) {
  RidingPeer& host = rig.addPeer(Mode(2));
  bool screenShown = false;
  ASSERT_TRUE(settle(host, [&] { return host.bikeOf(0) != nullptr; }, &screenShown));
  rig.step(3);
  // Offline play listens on a fixed loopback address instead of going through the relay.
  const ConnectionData& address = host.manager()->transport()->connectionData();
  EXPECT_EQ(address.address, "127.0.0.1");
  EXPECT_EQ(address.port, 27015);
  EXPECT_EQ(address.listenAddress, "");
  EXPECT_EQ(host.manager()->transport()->gameObject().tag(), "MultiplayerObj");
  EXPECT_TRUE(host.manager()->IsHost());
  EXPECT_FALSE(screenShown);
  EXPECT_TRUE(HasOwnerParts(*host.bikeOf(0))) << "offline nothing is pruned";

  // Leaving offline makes no lobby request; the local host returns to the menu.
  host.session()->DestroyThis();
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1 && !host.manager(); }));
  rig.step(5);
  // The scenes loaded so far, in order: the riding scene, then the menu once.
  EXPECT_EQ(host.loads, (std::vector<int>{2, 1}));
  // Counts cannot be negative, so a sum of 0 means that none of the three requests was made.
  EXPECT_EQ(rig.requests("signIn") + rig.requests("deleteLobby") + rig.requests("removePlayer"), 0u);
}

TEST_F(OrvaneRelayTest, AnyOtherModeStartsNothing) {
  RidingPeer& peer = rig.addPeer(Mode(3));
  rig.run(1);
  EXPECT_EQ(peer.session()->mode, 3);
  EXPECT_FALSE(peer.manager()->IsListening());
  EXPECT_FALSE(peer.loadingScreen()->activeSelf());
  EXPECT_EQ(peer.bikeCount(), 0u);
  peer.session()->DestroyThis();
  rig.run(1);
  // With no session started, DestroyThis() has nothing to leave: no menu load follows, and the
  // network manager stays.
  EXPECT_EQ(peer.loads, (std::vector<int>{2}));
  EXPECT_NE(peer.manager(), nullptr);
  EXPECT_EQ(rig.requests("signIn"), 0u);
}

TEST_F(OrvaneRelayTest, AClientWhoseLobbyJoinFailsStoresTheClientTextAndNeverCallsTheRelay) {
  RidingPeer& client = rig.addPeer(Mode(1, "no-such-lobby"), SignedIn());
  ASSERT_TRUE(rig.stepUntil([&] { return client.activeScene() == 1; }));
  EXPECT_TRUE(StartsWith(client.error(), kClientFailure)) << client.error();
  // What follows the fixed text is the cause, and the same cause must have been logged as an
  // error.
  EXPECT_TRUE(client.log->contains(client.error().substr(kClientFailure.size()), LogLevel::Error));
  EXPECT_FALSE(client.log->contains("joining relay server: "));
  // The relay's join code is stored in the lobby, so a client that cannot join the lobby has
  // nothing to present to the relay.
  EXPECT_EQ(rig.requests("joinAllocation"), 0u);
  EXPECT_EQ(client.manager(), nullptr) << "the failed session is ended";
}

TEST_F(OrvaneRelayTest, AHostWhoseRelayFailsStoresTheHostTextAndMakesNoLobby) {
  // The relay refuses an allocation for no players.
  RidingPeer& host = rig.addPeer([](PlayerPrefs& p) { p.SetInt(keys::kLobbyMaxPlayers, 0); });
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1; }));
  EXPECT_TRUE(StartsWith(host.error(), kHostFailure)) << host.error();
  EXPECT_TRUE(host.log->contains(host.error().substr(kHostFailure.size()), LogLevel::Error));
  // The allocation comes before the lobby, since the lobby carries its join code. A refused
  // allocation therefore leaves no lobby to clean up.
  EXPECT_EQ(rig.requests("createLobby"), 0u);
  EXPECT_EQ(host.manager(), nullptr);
}

// One way for a host's start to fail. `prefs` may be null when the preferences play no part, and
// `name` becomes part of the test's name, so it must consist of letters, digits or underscores.
struct OtherFailure {
  const char* name;
  std::function<void(PlayerPrefs&)> prefs;
  bool unreachableServices;
};

// The fixture is a plain test class, so the parameter comes in through the separate interface.
class HostStartFailureTest : public OrvaneRelayTest, public ::testing::WithParamInterface<OtherFailure> {};

// Failures other than the relay's (the sign-in, the lobby creation) end the
// start like a relay failure instead of leaving the loading screen up.
TEST_P(HostStartFailureTest, StoresTheHostTextReleasesWhatItMadeAndReturnsToTheMenu) {
  const OtherFailure& f = GetParam();
  PeerOptions options;
  // Port 1 on the loopback address normally has no listener, so the first request fails quickly.
  if (f.unreachableServices) options.servicesUrl = "http://127.0.0.1:1";
  RidingPeer& host = rig.addPeer(f.prefs, options);
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1; }));
  EXPECT_TRUE(StartsWith(host.error(), kHostFailure)) << host.error();
  EXPECT_EQ(host.manager(), nullptr);
  EXPECT_TRUE(rig.openLobbies().empty());
  // One more second gives a second return to the menu time to show up in the list of loads.
  rig.run(1);
  EXPECT_EQ(host.loads, (std::vector<int>{2, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HostStartFailureTest,
    ::testing::Values(OtherFailure{"SignIn", nullptr, true},
                      OtherFailure{"LobbyCreation", [](PlayerPrefs& p) { p.SetString(keys::kLobbyName, ""); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrvaneRelayTest, AClientWhoseHostQuitsIsToldAndReturnsToTheMenu) {
  RidingPeer& host = startHost();
  RidingPeer& client = joinClient(host);
  host.session()->DestroyThis();
  ASSERT_TRUE(rig.stepUntil([&] { return client.activeScene() == 1 && host.activeScene() == 1; }));
  // Compared as a whole: when the host closes the session, no cause is appended.
  EXPECT_EQ(client.error(), "O Host fechou o servidor.");
  EXPECT_EQ(host.manager(), nullptr);
  EXPECT_TRUE(rig.openLobbies().empty()) << "the host deleted its lobby";
}

// The client cannot take itself out of the lobby its host deleted; its
// session ends with the scene all the same, so it reaches the menu without a
// network manager, and its next ride starts on a clean one.
TEST_F(OrvaneRelayTest, AClientWhoseLobbyRemovalFailsStillEndsItsSessionWithTheScene) {
  RidingPeer& host = startHost();
  RidingPeer& client = joinClient(host);
  host.session()->DestroyThis();
  ASSERT_TRUE(rig.stepUntil([&] { return client.activeScene() == 1 && rig.requests("removePlayer") == 1; }));
  ASSERT_TRUE(rig.stepUntil([&] { return client.manager() == nullptr; })) << Dump(*client.log);

  client.prefs().SetInt(keys::kMode, 2);
  client.world->scenes().LoadScene(2);
  ASSERT_TRUE(rig.stepUntil([&] { return client.bikeOf(0) != nullptr; })) << Dump(*client.log);
  EXPECT_FALSE(client.log->contains("network manager already"));
  ASSERT_NE(client.manager(), nullptr);
  EXPECT_TRUE(client.manager()->IsHost());
}

// Quitting the app deletes the host's lobby before the quit returns, so no
// one finds it listed afterwards.
TEST_F(OrvaneRelayTest, QuittingTheAppDeletesTheHostsLobby) {
  RidingPeer& host = startHost();
  ASSERT_EQ(rig.openLobbies().size(), 1u);
  host.world->application().Quit();
  EXPECT_EQ(rig.requests("deleteLobby"), 1u);
  EXPECT_TRUE(rig.openLobbies().empty());
}

// A quitting host whose lobby request gets no answer waits for it at most
// its bound, says so and quits; the lobby is left to expire.
TEST_F(OrvaneRelayTest, AQuitWhoseLobbyRequestGetsNoAnswerGivesUpAfterItsBound) {
  HoldingProxy proxy(rig.services.server->port());
  RidingPeer& host = rig.addPeer({}, PeerOptions{.servicesUrl = proxy.url()});
  ASSERT_TRUE(settle(host, [&] { return host.session() && host.session()->lobby && host.bikeOf(0); }));
  host.session()->settings.quitLeaveTimeoutMs = 200;
  proxy.hold();
  host.world->application().Quit();
  EXPECT_TRUE(host.log->contains("Saindo sem resposta do serviço de salas; a sala expira sozinha."))
      << Dump(*host.log);
  EXPECT_EQ(rig.openLobbies().size(), 1u);
}

TEST_F(OrvaneRelayTest, DestroyingTheHostsSessionDeletesTheLobbyThenEndsTheSession) {
  RidingPeer& host = startHost();
  host.session()->DestroyThis();
  // One step is too short for the lobby request to finish, so the manager must still be there. The
  // menu and the end of the session come after the answer.
  rig.step();
  EXPECT_NE(host.manager(), nullptr) << "the rest waits for the lobby request";
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1; }));
  EXPECT_EQ(host.manager(), nullptr);
  EXPECT_EQ(rig.requests("deleteLobby"), 1u);
  EXPECT_TRUE(rig.openLobbies().empty());
}

TEST_F(OrvaneRelayTest, DestroyingAClientsSessionTakesItOutOfTheLobbyAndTheSession) {
  RidingPeer& host = startHost();
  RidingPeer& client = joinClient(host);
  // Of 5 places the host and the client take 2, which leaves 3; after the client has gone it is 4.
  EXPECT_EQ(onlyLobby().availableSlots, 3);
  client.session()->DestroyThis();
  ASSERT_TRUE(rig.stepUntil([&] { return client.activeScene() == 1 && host.bikeCount() == 1; }));
  EXPECT_EQ(client.manager(), nullptr);
  EXPECT_EQ(rig.requests("removePlayer"), 1u);
  EXPECT_EQ(onlyLobby().availableSlots, 4);
  EXPECT_EQ(host.activeScene(), 2) << "the host rides on";
  // Leaving by choice stores no error text, and the rig reports that as "<unset>".
  EXPECT_EQ(client.error(), "<unset>");
}

TEST_F(OrvaneRelayTest, AHeartbeatThatFindsTheAllocationGoneLeaves) {
  RidingPeer& host = startHost();
  // The relay stops hearing the host: its allocation ends.
  rig.services.clock.advance(std::chrono::seconds(11));
  // 14 s is longer than the 13 s between heartbeat rounds, so at least one round meets the ended
  // allocation.
  rig.run(14);
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1; }));
  EXPECT_TRUE(StartsWith(host.error(), kConnectionLost)) << host.error();
  EXPECT_TRUE(host.log->contains("Leaving", LogLevel::Info));
  EXPECT_EQ(host.manager(), nullptr);
  EXPECT_TRUE(rig.stepUntil([&] { return rig.openLobbies().empty(); }));
}

// The focus is lost at 0 s. The steps below look at about 9.5 s (not noticed yet), 10.5 s
// (noticed, the wait has begun), 19.5 s (still waiting) and 21 s (left). The two periods of 10 s
// follow one another, so the host leaves about 20 s after losing the focus here.
TEST_F(OrvaneRelayTest, AHostWithoutFocusFor10SecondsAfterTheWatchdogNoticedLeaves) {
  RidingPeer& host = startHost();
  host.world->application().setFocus(false);
  EXPECT_TRUE(host.log->contains("Focus: False", LogLevel::Info));
  rig.run(9.5);
  EXPECT_FALSE(host.log->contains("Waiting for 10 seconds;")) << "the watchdog first looks after 10 s";
  rig.run(1);
  EXPECT_TRUE(host.log->contains("Waiting for 10 seconds;", LogLevel::Info));
  rig.run(9);
  EXPECT_FALSE(host.log->contains("Leaving"));
  EXPECT_EQ(host.activeScene(), 2);
  rig.run(1.5);
  EXPECT_TRUE(host.log->contains("Leaving", LogLevel::Info));
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1 && rig.openLobbies().empty(); }));
  EXPECT_EQ(host.manager(), nullptr);
  // Leaves time for a second leave to show. It would appear as another delete request, another
  // menu load or a lobby that is not found.
  rig.run(1);
  // The scene's unload destroyed the session too; the leave ran once.
  EXPECT_EQ(rig.requests("deleteLobby"), 1u);
  EXPECT_EQ(host.loads, (std::vector<int>{2, 1}));
  EXPECT_FALSE(host.log->contains("LobbyNotFound"));
}

TEST_F(OrvaneRelayTest, FocusLostForLessThan10SecondsKeepsTheSessionButABackgroundRoundEndsTheHeartbeat) {
  RidingPeer& host = startHost();
  rig.run(11);  // the watchdog is looking; one heartbeat round went by
  ASSERT_EQ(TimesOf(*host.log, "Here").size(), 1u);
  host.world->application().setFocus(false);
  rig.run(5);  // the second round falls into this time
  host.world->application().setFocus(true);
  EXPECT_TRUE(host.log->contains("Focus: True", LogLevel::Info));
  rig.run(30);
  EXPECT_TRUE(host.log->contains("Waiting for 10 seconds;"));
  EXPECT_FALSE(host.log->contains("Leaving"));
  ASSERT_EQ(host.activeScene(), 2);
  ASSERT_NE(host.manager(), nullptr);
  EXPECT_TRUE(host.manager()->IsHost());
  EXPECT_EQ(rig.openLobbies().size(), 1u);
  EXPECT_EQ(TimesOf(*host.log, "Here").size(), 1u) << "the heartbeat ended for good";
}

// Ends the client's session as soon as it has started, while its lobby request is still under way.
// The server may complete that join all the same, so the place in the lobby has to be given back
// afterwards.
TEST_F(OrvaneRelayTest, AClientDestroyedWhileJoiningGivesUpTheLobbyItJoinsLate) {
  RidingPeer& host = startHost();
  RidingPeer& client = rig.addPeer(Mode(1, host.session()->lobby->id), SignedIn());
  rig.step();  // the scene is built
  // The probe acts from inside the stepping, at the first moment the session has started. Checking
  // between steps could come too late.
  client.world->CreateGameObject("Probe").AddComponent<OnceWhen>(
      [&] { return client.session() && client.session()->hasStarted(); }, [&] { client.session()->DestroyThis(); });
  // The removal shows that the late join was noticed, although the component that asked for it is
  // gone.
  ASSERT_TRUE(rig.stepUntil([&] { return rig.requests("removePlayer") == 1; }));
  rig.run(1);
  EXPECT_FALSE(client.log->contains("Joined lobby")) << "the join resumed after the component was gone";
  EXPECT_EQ(rig.requests("joinAllocation"), 0u);
  // Of 5 places only the host's is taken, so the abandoned client holds none.
  EXPECT_EQ(onlyLobby().availableSlots, 4);
  EXPECT_EQ(client.manager(), nullptr);
}

TEST_F(OrvaneRelayTest, AHostDestroyedWhileStartingLeavesNoLobbyBehind) {
  RidingPeer& host = rig.addPeer({});
  rig.step();
  host.world->CreateGameObject("Probe").AddComponent<OnceWhen>([&] { return rig.requests("joinCode") > 0; },
                                                             [&] { host.session()->DestroyThis(); });
  ASSERT_TRUE(rig.stepUntil([&] { return host.activeScene() == 1; }));
  rig.run(2);
  // The late lobby is given up without waiting for the answer, which may
  // take a moment of the services' own time on a loaded machine.
  EXPECT_TRUE(rig.stepUntil([&] { return rig.openLobbies().empty(); }));
  EXPECT_EQ(rig.requests("createLobby"), rig.requests("deleteLobby"));
  EXPECT_EQ(host.manager(), nullptr);
  EXPECT_EQ(host.loads, (std::vector<int>{2, 1}));
  EXPECT_EQ(host.error(), "<unset>");
}

using Trigger = std::function<void(RidingPeer&, const std::shared_ptr<Ridcore::SessionState>&)>;

struct LeaveTwiceCase {
  const char* name;
  Trigger first;
  Trigger second;
};

Trigger NowLeave() {
  return [](RidingPeer&, const std::shared_ptr<Ridcore::SessionState>& s) { Ridcore::SessionLeave::Now(s); };
}
Trigger AwaitedLeave() {
  return [](RidingPeer& peer, const std::shared_ptr<Ridcore::SessionState>& s) {
    peer.world->routines().start(Ridcore::SessionLeave::Awaited(s), nullptr);
  };
}
Trigger AbandonLeave() {
  return [](RidingPeer&, const std::shared_ptr<Ridcore::SessionState>& s) { Ridcore::SessionLeave::Abandon(s); };
}
Trigger QuitLeave() {
  return [](RidingPeer&, const std::shared_ptr<Ridcore::SessionState>& s) {
    Ridcore::SessionLeave::OnQuit(s, std::chrono::seconds(5));
  };
}

void PrintTo(const LeaveTwiceCase& c, std::ostream* os) { *os << c.name; }

class LeaveOnceTest : public OrvaneRelayTest, public ::testing::WithParamInterface<LeaveTwiceCase> {};

// Whatever triggers a leave a second time (the heartbeat and the watchdog, a
// leave after the awaited one), the session's lobby request is sent once and
// the menu loads at most once.
TEST_P(LeaveOnceTest, ASecondTriggerSendsNothing) {
  const LeaveTwiceCase& c = GetParam();
  // A peer whose component starts nothing hosts a lobby of its own by hand.
  RidingPeer& peer = rig.addPeer(Mode(3), SignedIn());
  ASSERT_TRUE(rig.stepUntil([&] { return peer.session() != nullptr; }));
  const Lobby lobby = rig.await(Ridcore::ServicesOf(*peer.world).lobbies().CreateLobby("Sala", 4));
  auto state = std::make_shared<Ridcore::SessionState>(*peer.world, *peer.session(), 0);
  state->lobbyId = lobby.id;
  state->inLobby = true;

  c.first(peer, state);
  ASSERT_TRUE(rig.stepUntil([&] { return rig.requests("deleteLobby") == 1; }));
  rig.run(0.5);
  c.second(peer, state);
  rig.run(1);
  EXPECT_EQ(rig.requests("deleteLobby"), 1u);
  EXPECT_LE(std::count(peer.loads.begin(), peer.loads.end(), 1), 1);
  EXPECT_FALSE(peer.log->contains("LobbyNotFound"));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LeaveOnceTest,
    ::testing::Values(LeaveTwiceCase{"NowThenNow", NowLeave(), NowLeave()},
                      LeaveTwiceCase{"AwaitedThenNow", AwaitedLeave(), NowLeave()},
                      LeaveTwiceCase{"NowThenAwaited", NowLeave(), AwaitedLeave()},
                      LeaveTwiceCase{"AbandonThenNow", AbandonLeave(), NowLeave()},
                      LeaveTwiceCase{"QuitThenAwaited", QuitLeave(), AwaitedLeave()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
