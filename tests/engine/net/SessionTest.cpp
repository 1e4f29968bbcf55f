// Session life over loopback UDP: starting, connecting, player objects,
// leaving, shutting down, and the tick.
#include <gtest/gtest.h>

#include "LoopbackSession.h"

using namespace engine;
using namespace nettest;

namespace {

using Events = std::vector<std::string>;

// Each test runs against its own LoopbackSession. startAll(n) puts the host at peer 0 and n
// clients after it, and client ids match those indexes. Nothing crosses the sockets unless the
// session is stepped, so a test steps, or waits with stepUntil, before it reads what another peer
// saw. Events are compared as whole lists, which makes an extra, missing or reordered event a
// failure.
struct SessionTest : ::testing::Test {
  LoopbackSession session;
};

TEST_F(SessionTest, EventsOfHostAndClientsComeInOrderAndNeverInsideStart) {
  Peer& host = session.addPeer();
  ASSERT_TRUE(session.startHost(host));
  EXPECT_TRUE(host.events.empty()) << "nothing is raised inside StartHost";
  EXPECT_TRUE(host.manager->IsHost());
  session.step();
  EXPECT_EQ(host.events, (Events{"server started", "client started", "connected 0"}));

  Peer& a = session.addPeer();
  Peer& b = session.addPeer();
  // The start order matters: the lists below expect a to become client 1 and b client 2.
  ASSERT_TRUE(session.startClient(a));
  ASSERT_TRUE(session.startClient(b));
  EXPECT_TRUE(a.events.empty());
  // The handshake takes an unfixed number of steps, so the test waits for both clients to be
  // connected before it compares any list.
  ASSERT_TRUE(session.stepUntil([&] { return a.manager->IsConnectedClient() && b.manager->IsConnectedClient(); }));

  EXPECT_EQ(a.events, (Events{"client started", "connected 1"}));
  EXPECT_EQ(b.events, (Events{"client started", "connected 2"}));
  EXPECT_EQ(host.events, (Events{"server started", "client started", "connected 0", "connected 1", "connected 2"}));
  EXPECT_EQ(host.manager->ConnectedClientsIds(), (std::vector<uint64_t>{0, 1, 2}));
  EXPECT_EQ(a.manager->LocalClientId(), 1u);
  EXPECT_FALSE(a.manager->IsServer());
}

// Three peers by three owners gives nine copies to check. IsOwner must hold for exactly three of
// them, those where the owner's id is the peer's own.
TEST_F(SessionTest, EachClientGetsAPlayerObjectThatItAloneOwnsOnEveryPeer) {
  session.startAll(2);
  for (size_t i = 0; i < 3; ++i) {
    Peer& p = session.peer(i);
    const uint64_t self = p.manager->LocalClientId();
    ASSERT_EQ(p.probes().size(), 3u) << "peer " << i;
    for (uint64_t owner = 0; owner < 3; ++owner) {
      Probe* probe = p.probeOwnedBy(owner);
      // Stops the test here, because the checks below dereference the probe.
      ASSERT_NE(probe, nullptr) << "peer " << i << " owner " << owner;
      NetworkObject* object = probe->networkObject();
      EXPECT_TRUE(object->IsPlayerObject());
      EXPECT_EQ(p.manager->playerObject(owner), object);
      EXPECT_EQ(probe->IsOwner(), owner == self) << "peer " << i << " owner " << owner;
      EXPECT_EQ(probe->IsLocalPlayer(), owner == self);
      // Valid when the components started; on the peers that receive the spawn, even when they awoke.
      EXPECT_TRUE(probe->spawnedAtStart);
      EXPECT_EQ(probe->ownerAtStart, owner == self);
      EXPECT_EQ(probe->ownerIdAtStart, owner);
      EXPECT_EQ(probe->networkSpawns, 1);
      // Peer 0 creates the objects itself instead of receiving a spawn, so nothing is asserted
      // about its state at awake.
      if (i > 0) {
        EXPECT_TRUE(probe->spawnedAtAwake);
      }
      // The same id everywhere.
      EXPECT_EQ(object->NetworkObjectId(), session.peer(0).probeOwnedBy(owner)->NetworkObjectId());
      EXPECT_EQ(object->templateName(), "Player");
    }
  }
}

TEST_F(SessionTest, AClientThatLeavesIsDisconnectedOnTheServerAndItsObjectsGoEverywhere) {
  session.startAll(2);
  Peer& host = session.peer(0);
  Peer& a = session.peer(1);
  Peer& b = session.peer(2);
  Probe* leaving = b.probeOwnedBy(2);
  ASSERT_NE(leaving, nullptr);
  // Taken while the object still exists, so its destruction can be asked about later without
  // touching the raw pointer.
  Handle<GameObject> leavingObject(leaving->gameObject());

  b.manager->Shutdown();
  EXPECT_EQ(b.events.back(), "client stopped client");
  // This reads through the raw pointer, so it has to stay ahead of the next step. Once the session
  // has stepped, the copy is destroyed and only the handle may be asked.
  EXPECT_EQ(leaving->networkDespawns, 1);
  EXPECT_FALSE(b.manager->IsListening());
  ASSERT_TRUE(session.stepUntil([&] { return a.probes().size() == 2 && host.probes().size() == 2; }));

  EXPECT_FALSE(leavingObject.alive()) << "the leaving client destroys its copies";
  EXPECT_EQ(host.events.back(), "disconnected 2");
  EXPECT_EQ(host.probeOwnedBy(2), nullptr);
  EXPECT_EQ(a.probeOwnedBy(2), nullptr);
  EXPECT_EQ(host.manager->ConnectedClientsIds(), (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(std::count(a.events.begin(), a.events.end(), "disconnected 2"), 0) << "clients hear only of themselves";
}

TEST_F(SessionTest, EventsComeAfterThePacketsThatCauseThemAndAHandlerMayEndTheSession) {
  session.startAll(2);
  Peer& host = session.peer(0);
  Peer& b = session.peer(2);
  // The disconnect event still finds the leaving client's player object; ending the session there is safe.
  bool playerFound = false;
  // The handler calls Shutdown from within the event being raised. The stop events must therefore
  // follow "disconnected 2" in the list, and the player object must still be found at that moment.
  Subscription ending = host.manager->OnClientDisconnectCallback.subscribe([&](uint64_t id) {
    playerFound = host.manager->playerObject(id) != nullptr;
    host.manager->Shutdown();
  });
  // Drops the start and connect events, so the exact list and the later count of three cover just
  // what follows the client's leaving.
  host.events.clear();
  b.manager->Shutdown();
  ASSERT_TRUE(session.stepUntil([&] { return !host.manager->IsListening(); }));
  EXPECT_TRUE(playerFound);
  EXPECT_EQ(host.events, (Events{"disconnected 2", "client stopped host", "server stopped host"}));
  session.step(10);
  EXPECT_EQ(host.events.size(), 3u) << "nothing is raised after the session ended";
  EXPECT_TRUE(host.manager->spawnedObjects().empty());
}

TEST_F(SessionTest, HostShutdownStopsTheHostAndReachesTheClients) {
  session.startAll(2);
  Peer& host = session.peer(0);
  host.events.clear();

  host.manager->Shutdown();
  // Stop events are raised inside Shutdown itself, unlike start events, which wait for a step. The
  // host's client side stops before its server side.
  EXPECT_EQ(host.events, (Events{"client stopped host", "server stopped host"}));
  EXPECT_TRUE(host.manager->spawnedObjects().empty());
  ASSERT_TRUE(session.stepUntil([&] { return !session.peer(1).manager->IsListening() && !session.peer(2).manager->IsListening(); }));

  for (size_t i = 1; i < 3; ++i) {
    Peer& c = session.peer(i);
    const std::string self = std::to_string(i);
    // Only the last two entries are compared, as the list still begins with the start and connect
    // events from startAll. Those also guarantee that end() - 2 is within the vector. For client 1
    // the pair is "disconnected 1", "client stopped client".
    EXPECT_EQ(std::vector<std::string>(c.events.end() - 2, c.events.end()),
              (Events{"disconnected " + self, "client stopped client"}));
    EXPECT_EQ(c.world->FindObjectOfType<Probe>(), nullptr) << "client " << i << " destroyed its spawned copies";
  }
  EXPECT_EQ(host.world->FindObjectOfType<Probe>(), nullptr);
}

TEST_F(SessionTest, DestroyingTheManagersObjectIsAShutdownThatCleansUp) {
  session.startAll(1);
  Peer& host = session.peer(0);
  Peer& client = session.peer(1);
  host.events.clear();
  client.events.clear();

  client.world->Destroy(client.manager->gameObject());
  session.step();
  // A client that ends its own session hears just the stop. The "disconnected" event before it
  // appears when the host ends the session, as in the host shutdown test.
  EXPECT_EQ(client.events, (Events{"client stopped client"}));
  EXPECT_EQ(client.world->FindObjectOfType<Probe>(), nullptr);
  ASSERT_TRUE(session.stepUntil([&] { return host.probes().size() == 1; }));
  EXPECT_EQ(host.events, (Events{"disconnected 1"}));

  host.world->Destroy(host.manager->gameObject());
  session.step();
  // The list was not cleared after the client left, so "disconnected 1" still leads it.
  EXPECT_EQ(host.events, (Events{"disconnected 1", "client stopped host", "server stopped host"}));
  EXPECT_EQ(host.world->FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(NetworkManager::Singleton(*host.world), nullptr);
}

TEST_F(SessionTest, ADedicatedServerHasNoClientOfItsOwn) {
  Peer& server = session.addPeer();
  // Port 0 lets the system choose a free port. The number is known only once StartServer has bound
  // it, which is why the client's address is set afterwards from localPort().
  server.transport->SetConnectionData("127.0.0.1", 0);
  ASSERT_TRUE(server.manager->StartServer());
  Peer& client = session.addPeer();
  client.transport->SetConnectionData("127.0.0.1", server.manager->driver()->localPort());
  ASSERT_TRUE(client.manager->StartClient());
  ASSERT_TRUE(session.stepUntil([&] { return client.manager->IsConnectedClient(); }));
  session.step(2);

  EXPECT_EQ(server.events, (Events{"server started", "connected 1"}));
  EXPECT_FALSE(server.manager->IsClient());
  // Id 0 belongs to a host's own client. It is absent here, yet the first remote client still gets
  // 1.
  EXPECT_EQ(server.manager->ConnectedClientsIds(), (std::vector<uint64_t>{1}));
  ASSERT_EQ(client.probes().size(), 1u) << "only the client's player object";
  EXPECT_TRUE(client.probeOwnedBy(1)->IsOwner());
  EXPECT_FALSE(server.probeOwnedBy(1)->IsOwner());

  server.events.clear();
  server.manager->Shutdown();
  EXPECT_EQ(server.events, (Events{"server stopped server"}));
}

TEST_F(SessionTest, NetworkObjectsSurviveSceneLoadsWithTheManager) {
  session.startAll(1);
  Peer& client = session.peer(1);
  int loads = 0;
  client.world->scenes().registerScene(1, "Menu", [&](World&) { ++loads; });
  client.world->scenes().LoadScene(1);
  session.step();
  // Without proof that the scene really loaded, the survival checks below would pass for nothing.
  // The two probes are the host's player and the client's.
  ASSERT_EQ(loads, 1);
  EXPECT_TRUE(client.manager->IsConnectedClient());
  EXPECT_EQ(client.probes().size(), 2u);
}

TEST_F(SessionTest, AStartOnABoundPortFailsWithTheReasonLogged) {
  Peer& host = session.addPeer();
  ASSERT_TRUE(session.startHost(host));
  Peer& second = session.addPeer();
  second.transport->SetConnectionData("127.0.0.1", session.hostPort());

  EXPECT_FALSE(second.manager->StartHost());
  EXPECT_TRUE(second.log->contains("cannot bind", LogLevel::Error));
  EXPECT_FALSE(second.manager->IsListening());
  // Stepping on shows that the failed start left no event queued for later.
  session.step(3);
  EXPECT_TRUE(second.events.empty());
  EXPECT_FALSE(host.manager->StartClient()) << "one session at a time";
}

TEST_F(SessionTest, ASecondManagerInTheWorldStaysInert) {
  Peer& p = session.addPeer();
  GameObject& other = p.world->CreateGameObject("Other");
  // With a transport beside it, the second manager's refusal to start cannot be put down to a
  // missing one.
  other.AddComponent<NetworkTransport>();
  NetworkManager& second = other.AddComponent<NetworkManager>();
  EXPECT_TRUE(p.log->contains("has a network manager already", LogLevel::Error));
  EXPECT_EQ(NetworkManager::Singleton(*p.world), p.manager);
  EXPECT_FALSE(second.StartHost());
}

// A socket layer that never reaches its server: the connection attempt fails at the first poll.
class UnreachableDriver : public TransportDriver {
 public:
  bool startServer(std::string& error) override {
    error = "not a server";
    return false;
  }
  // Starting succeeds, so the failure shows up only in poll, after StartClient has returned true.
  bool startClient(std::string&) override { return true; }
  void poll(std::vector<TransportEvent>& events) override {
    // The flag makes this a single event. Without it every poll would report another disconnect.
    if (!reported_) events.push_back({TransportEvent::Type::Disconnected, 1, Delivery::ReliableOrdered, {}});
    reported_ = true;
  }
  bool send(PeerId, Delivery, std::span<const uint8_t>) override { return false; }
  void flush() override {}
  void disconnect(PeerId) override {}
  void close() override {}
  uint16_t localPort() const override { return 0; }

 private:
  bool reported_ = false;
};

TEST_F(SessionTest, AClientThatCannotReachItsServerStopsWithoutEverConnecting) {
  Peer& client = session.addPeer();
  client.transport->setDriverFactory([](const NetworkTransport&) { return std::make_unique<UnreachableDriver>(); });
  ASSERT_TRUE(client.manager->StartClient());
  session.step(2);
  // There is no "disconnected" entry, because the client never got an id or a connected event.
  EXPECT_EQ(client.events, (Events{"client started", "client stopped client"}));
  EXPECT_TRUE(client.log->contains("could not connect to the server", LogLevel::Warning));
  EXPECT_FALSE(client.manager->IsListening());
  // The same driver factory now serves StartHost. Its startServer returns false, and the text it
  // puts in error ends up in the log line checked next.
  EXPECT_FALSE(client.manager->StartHost()) << "the driver's refusal is a failed start";
  EXPECT_TRUE(client.log->contains("StartHost: failed, not a server", LogLevel::Error));
}

// Ticks run at 30 a second. Frames of 0.05 s are worth 1.5 ticks, so 20 of them must carry the
// fraction over to reach 30. One frame of a whole second owes 30 ticks but may run just 3.
struct TickCase {
  double frameSeconds;
  int frames;
  int expectedTicks;
};

class TickRateTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickRateTest, TicksFollowRealTimeAtTheConfiguredRate) {
  LoopbackSession session;
  Peer& host = session.addPeer();
  ASSERT_TRUE(session.startHost(host));
  int ticks = 0;
  // Subscribed before the first step, so no tick goes uncounted.
  host.manager->OnTick.listen([&] { ++ticks; });
  host.world->time().setTimeScale(0);  // real time, not game time
  session.step(GetParam().frames, GetParam().frameSeconds);
  EXPECT_EQ(ticks, GetParam().expectedTicks);
}

INSTANTIATE_TEST_SUITE_P(Frames, TickRateTest,
                         ::testing::Values(TickCase{1.0 / 60.0, 60, 30}, TickCase{1.0 / 30.0, 30, 30},
                                           TickCase{0.05, 20, 30}, TickCase{1.0 / 144.0, 144, 30},
                                           TickCase{1.0, 1, 3} /* a stall does not burst */));

}  // namespace
