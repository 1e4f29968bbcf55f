// Traffic that a well-behaved peer never sends, written by hand: the
// receiving side drops and logs it, refuses what the sender may not do, and
// disconnects a peer that keeps it up.
#include <gtest/gtest.h>

#include "LoopbackSession.h"
#include "engine/bytes/ByteWriter.h"

using namespace engine;
using namespace nettest;

namespace {

// Components of the "Player" template in protocol order, and Probe's values.
constexpr uint32_t kProbe = 0;
constexpr uint32_t kNetworkTransform = 1;
// The two values differ in who may write them: count belongs to the object's owner, score to the
// server. Tests pick one or the other to choose which rule a message breaks.
constexpr uint32_t kCount = 1;
constexpr uint32_t kScore = 6;

// The order and encoding must match what the host decodes for SpawnPlayer. Small numbers take a
// byte each, and zigzag doubles those that are not negative, so (2, 1, 3) becomes the bytes 2, 2,
// 6.
std::vector<uint8_t> spawnPlayerArgs(uint64_t player, int32_t bike, int32_t point) {
  ByteWriter w;
  w.varint(player);
  w.zigzag(bike);
  w.zigzag(point);
  return w.take();
}

// A host, one well-behaved client with id 1, and a raw peer that is admitted as client 2 and then
// sends whatever a test hands it. The raw peer has no world of its own, so effects are read on the
// host and on client 1.
struct RogueClientTest : ::testing::Test {
  LoopbackSession session;
  std::unique_ptr<RawPeer> rogue;
  Peer* host = nullptr;

  void SetUp() override {
    session.startAll(1);
    host = &session.peer(0);
    // Connects after startAll has finished, which is what makes it client 2. The expected log
    // texts contain that number.
    rogue = std::make_unique<RawPeer>(session.hostPort());
    session.onStep([this] { rogue->poll(); });
    // Waits for the third player object as well as the welcome, since objectOf(2) dereferences the
    // probe without a check.
    ASSERT_TRUE(session.stepUntil([&] { return rogue->welcomed() && host->probes().size() == 3; }));
    host->log->clear();
  }
  uint64_t objectOf(uint64_t owner) { return host->probeOwnedBy(owner)->NetworkObjectId(); }
  // Sends, steps, and tells whether the host logged a dropped packet saying `why`.
  bool refused(const std::vector<wire::Message>& messages, const std::string& why) {
    // Clearing first means that a line from an earlier refusal cannot satisfy this one. It also
    // means that the log afterwards holds only what came since this call.
    host->log->clear();
    rogue->send(messages);
    session.step(3);
    return host->log->contains("dropped a packet from client 2: " + why, LogLevel::Warning);
  }
};

TEST_F(RogueClientTest, ItCannotWriteSpawnDespawnMoveOrCallWhatItDoesNotOwn) {
  const uint64_t theirs = objectOf(1);
  const uint64_t hosts = objectOf(0);

  EXPECT_TRUE(refused({valuesOf(theirs, 1, {{kProbe, kCount, int32_t{99}}})},
                      "values for object " + std::to_string(theirs) + " that it does not own"));
  // Aimed at the peer's own object, so ownership is in order and the refusal has to come from the
  // rule about who writes score.
  EXPECT_TRUE(refused({valuesOf(objectOf(2), 2, {{kProbe, kScore, int32_t{99}}})},
                      "a write to 'score', which only the server writes"));
  EXPECT_TRUE(refused({wire::Spawn{77, "Player", 2, true, false, Vec3(0), math::kIdentity, {}}}, "clients may not send spawns"));
  EXPECT_TRUE(refused({wire::Despawn{hosts}}, "clients may not send despawns"));
  const wire::Message pose = poseOf(theirs, kNetworkTransform, 5, Vec3(9, 9, 9));
  EXPECT_TRUE(refused({pose}, "a pose for object " + std::to_string(theirs) + " that it does not own"));
  // The arguments are well formed, which leaves the ownership of the object as the reason for the
  // refusal.
  EXPECT_TRUE(refused({wire::ServerCallRequest{theirs, kProbe, 0, spawnPlayerArgs(2, 0, 0)}},
                      "server call 'SpawnPlayer' on object " + std::to_string(theirs) + " refused"));

  // Gives a change that was wrongly applied time to reach client 1 too, before both peers are
  // checked.
  session.step(10);
  for (size_t i = 0; i < 2; ++i) {
    Peer& p = session.peer(i);
    EXPECT_EQ(p.probeOwnedBy(1)->count.value(), 0) << "peer " << i;
    EXPECT_EQ(p.probeOwnedBy(1)->transform().position(), Vec3(0));
    EXPECT_TRUE(p.probeOwnedBy(1)->calls.empty());
    EXPECT_EQ(p.probes().size(), 3u) << "nothing spawned or despawned";
  }
  EXPECT_EQ(host->probeOwnedBy(2)->score.value(), 0);
  EXPECT_FALSE(rogue->disconnected()) << "a few refusals are not yet a reason to disconnect";
}

TEST_F(RogueClientTest, WhatItOwnsItMayWriteAndCall) {
  const uint64_t own = objectOf(2);
  // Both messages travel in one packet. Once client 1 has seen the count of 5, the host has
  // handled that packet, so the call can be checked without more waiting.
  rogue->send({valuesOf(own, 1, {{kProbe, kCount, int32_t{5}}}),
               wire::ServerCallRequest{own, kProbe, 0, spawnPlayerArgs(2, 1, 3)}});
  ASSERT_TRUE(session.stepUntil([&] { return session.peer(1).probeOwnedBy(2)->count.value() == 5; }));
  ASSERT_EQ(host->probeOwnedBy(2)->calls.size(), 1u);
  EXPECT_EQ(host->probeOwnedBy(2)->calls[0].sender, 2u);
  EXPECT_FALSE(host->log->contains("dropped a packet"));

  // Two bytes fill the player and the bike but leave none for the point, so decoding fails and the
  // call does not run.
  EXPECT_TRUE(refused({wire::ServerCallRequest{own, kProbe, 0, {1, 2}}}, "malformed arguments for server call 'SpawnPlayer'"));
  // The order number goes up with each values message (1, 2, 3), so none of them can be turned
  // away as out of date instead.
  EXPECT_TRUE(refused({valuesOf(own, 2, {{kProbe, kCount, 1.5f}})}, "a value of the wrong kind for 'count'"));
  EXPECT_TRUE(refused({valuesOf(own, 3, {{kProbe, 200, int32_t{1}}})}, "a value index the object does not have"));
  EXPECT_EQ(host->probeOwnedBy(2)->calls.size(), 1u);
}

TEST_F(RogueClientTest, AnOutOfOrderValueIsDroppedAndLogged) {
  const uint64_t own = objectOf(2);
  rogue->send({valuesOf(own, 10, {{kProbe, kCount, int32_t{10}}})});
  // The second argument of valuesOf orders the writes. Number 9 arrives after 10 and is stale, and
  // as each value equals its number, the 10 left on the host shows which write won.
  rogue->send({valuesOf(own, 9, {{kProbe, kCount, int32_t{9}}})});
  session.step(3);
  EXPECT_EQ(host->probeOwnedBy(2)->count.value(), 10);
  EXPECT_TRUE(host->log->contains("ignored an out-of-order value of 'count' from client 2", LogLevel::Info));
}

TEST_F(RogueClientTest, APeerThatKeepsSendingGarbageIsDisconnected) {
  // The version byte is right, so the packets get past that check and fail on what follows it.
  for (int i = 0; i < 11; ++i) rogue->send(std::vector<uint8_t>{wire::kProtocolVersion, 0xEE, uint8_t(i)});
  ASSERT_TRUE(session.stepUntil([&] { return rogue->disconnected(); }));
  EXPECT_TRUE(host->log->contains("disconnected client 2: it kept sending invalid packets", LogLevel::Warning));
  EXPECT_EQ(host->events.back(), "disconnected 2");
  ASSERT_TRUE(session.stepUntil([&] { return session.peer(1).probes().size() == 2; })) << "its objects are despawned";

  // The others carry on.
  session.peer(1).probeOwnedBy(1)->count.setValue(3);
  ASSERT_TRUE(session.stepUntil([&] { return host->probeOwnedBy(1)->count.value() == 3; }));
}

// Many copies of one message in one packet, as close to `bytes` as they fit.
std::vector<wire::Message> repeated(const wire::Message& message, size_t bytes) {
  // An encoded packet starts with one version byte, which is taken off to get the size of a bare
  // message. For a message of 20 bytes and a limit of 16384, (16384 - 1) / 20 gives 819 copies, or
  // 16381 bytes with the version.
  const size_t each = wire::encodePacket(std::vector<wire::Message>{message}).size() - 1;
  return std::vector<wire::Message>((bytes - 1) / each, message);
}

TEST_F(RogueClientTest, FloodingMessagesForObjectsThatAreNotSpawnedGetsItDisconnected) {
  const wire::Message pose = poseOf(9999, kNetworkTransform, 7, Vec3(0));
  // Values, poses and calls take turns, so all three kinds of message for an unknown object are
  // covered.
  const std::vector<wire::Message> kinds{valuesOf(9999, 5, {{kProbe, kCount, int32_t{1}}}), pose,
                                         wire::ServerCallRequest{9999, kProbe, 0, spawnPlayerArgs(2, 0, 0)}};
  // Stops early once the host has cut the peer off, and sends at most 19 packets.
  for (int i = 0; i < 19 && !rogue->disconnected(); ++i) {
    rogue->send(repeated(kinds[i % kinds.size()], 16 * 1024));
    session.step();
  }
  ASSERT_TRUE(session.stepUntil([&] { return rogue->disconnected(); }));
  EXPECT_TRUE(host->log->contains("for object 9999 that is not spawned", LogLevel::Warning));
  EXPECT_TRUE(host->log->contains("disconnected client 2: it kept sending invalid packets", LogLevel::Warning));
  // SetUp emptied the log, so this counts the flood's own lines. Each packet repeats its message
  // many times, and a line for every message would go far past 60.
  EXPECT_LT(host->log->entries().size(), 60u) << "the log of one client's traffic is bounded";
  EXPECT_TRUE(host->probeOwnedBy(1)->calls.empty());
}

TEST_F(RogueClientTest, MessagesForAnObjectJustDespawnedAreIgnoredQuietlyUntilTheGraceEnds) {
  const uint64_t own = objectOf(2);
  host->manager->spawnedObject(own)->Despawn();
  session.step();
  // Fifteen packets are more than the eleven that get a garbage sender disconnected, so staying
  // connected shows that these do not count against the peer.
  for (int i = 0; i < 15; ++i) {
    rogue->send({valuesOf(own, uint32_t(10 + i), {{kProbe, kCount, int32_t{i}}})});
    session.step();
  }
  EXPECT_FALSE(rogue->disconnected()) << "values in flight when the server despawned it are no fault";
  EXPECT_FALSE(host->log->contains("dropped a packet"));
  EXPECT_TRUE(host->log->contains("values for object " + std::to_string(own) + " that was just despawned", LogLevel::Info));

  // Turns the grace period from seconds into frames and adds ten for margin. After that, the same
  // kind of message is refused like one for any object that is not spawned.
  session.step(static_cast<int>(host->manager->config.despawnGrace / LoopbackSession::kFrame) + 10);
  EXPECT_TRUE(refused({valuesOf(own, 40, {{kProbe, kCount, int32_t{1}}})},
                      "values for object " + std::to_string(own) + " that is not spawned"));
}

TEST_F(RogueClientTest, LinesAboutItsTrafficAreBoundedPerSecondAndTheRestSummarised) {
  const uint64_t own = objectOf(2);
  // Number 100 goes first, so that every copy numbered 50 behind it is stale. The value must still
  // be 1 at the end.
  rogue->send({valuesOf(own, 100, {{kProbe, kCount, int32_t{1}}})});
  // Thousands of stale values, each one worth a line.
  rogue->send(repeated(valuesOf(own, 50, {{kProbe, kCount, int32_t{2}}}), 64 * 1024));
  // The summary line appears once the second being counted is over, so the session runs for a
  // second and a half.
  session.step(static_cast<int>(1.5 / LoopbackSession::kFrame));
  const size_t lines = host->log->count("ignored an out-of-order value of 'count' from client 2");
  EXPECT_GT(lines, 0u);
  EXPECT_LE(lines, size_t(host->manager->config.maxLogLinesPerSecond));
  EXPECT_TRUE(host->log->contains("more lines about client 2's traffic were not logged", LogLevel::Warning));
  EXPECT_EQ(host->probeOwnedBy(2)->count.value(), 1);
}

TEST_F(RogueClientTest, ServerCallsAreBoundedPerPacketAndPerSecond) {
  const NetworkConfig& config = host->manager->config;
  const uint64_t own = objectOf(2);
  const wire::ServerCallRequest call{own, kProbe, 0, spawnPlayerArgs(2, 0, 0)};
  Probe& probe = *host->probeOwnedBy(2);

  const std::vector<wire::Message> huge = repeated(call, wire::kMaxPacketBytes);
  ASSERT_GT(huge.size(), 30000u);
  rogue->send(huge);
  // Waits for the first call, then steps a little more, so that calls beyond the bound would have
  // had time to show up in the exact count.
  ASSERT_TRUE(session.stepUntil([&] { return !probe.calls.empty(); }));
  session.step(3);
  EXPECT_EQ(probe.calls.size(), size_t(config.maxServerCallsPerPacket));
  EXPECT_TRUE(host->log->contains("more than " + std::to_string(config.maxServerCallsPerPacket) +
                                      " server calls in one packet",
                                  LogLevel::Warning));

  // Past the per-second bound within the same second, packets within the per-packet bound.
  session.step(static_cast<int>(1.5 / LoopbackSession::kFrame));
  probe.calls.clear();
  // Each packet holds exactly the number of calls allowed per packet, so that bound is not what
  // stops them. The six together exceed the bound per second.
  for (int i = 0; i < 6; ++i) rogue->send(std::vector<wire::Message>(size_t(config.maxServerCallsPerPacket), call));
  session.step(5);
  EXPECT_EQ(probe.calls.size(), size_t(config.maxServerCallsPerSecond));
  EXPECT_TRUE(host->log->contains("server calls in a second", LogLevel::Warning));
  EXPECT_FALSE(rogue->disconnected());
}

// Only the host is running here. The raw peers are built with false, so they send no hello of
// their own and each test decides what the host hears first.
struct HandshakeTest : ::testing::Test {
  LoopbackSession session;
  Peer* host = nullptr;
  void SetUp() override {
    host = &session.addPeer();
    ASSERT_TRUE(session.startHost(*host));
  }
  // Connects a raw peer and runs `act` once it is connected; true when the host then cut it off.
  bool cutOff(RawPeer& raw, const std::function<void()>& act, double frameSeconds = LoopbackSession::kFrame) {
    // The hook refers to the caller's raw peer, so the session must not be stepped once that peer
    // is gone.
    session.onStep([&] { raw.poll(); });
    // A peer that never connected counts as a failure. Otherwise a refused connection could pass
    // for one that the host cut off.
    if (!session.stepUntil([&] { return raw.connected(); })) return false;
    act();
    return session.stepUntil([&] { return raw.disconnected(); }, 600, frameSeconds);
  }
};

TEST_F(HandshakeTest, AHelloWithTheWrongMagicIsRefused) {
  RawPeer raw(session.hostPort(), false);
  EXPECT_TRUE(cutOff(raw, [&] { raw.send({wire::Hello{0xBAD}}); }));
  EXPECT_TRUE(host->log->contains("does not speak this protocol", LogLevel::Warning));
  EXPECT_EQ(host->manager->ConnectedClientsIds(), (std::vector<uint64_t>{0}));
}

TEST_F(HandshakeTest, ASilentConnectionIsCutOffAfterTheHelloTimeout) {
  RawPeer raw(session.hostPort(), false);
  // Frames of 0.1 s let the session's clock pass the hello timeout in few steps, and the empty
  // action keeps the peer silent.
  EXPECT_TRUE(cutOff(raw, [] {}, 0.1));
  EXPECT_TRUE(host->log->contains("did not introduce itself in time", LogLevel::Warning));
  EXPECT_FALSE(raw.welcomed());
}

TEST_F(HandshakeTest, AConnectionThatTalksBeforeItsHelloGetsNothing) {
  RawPeer raw(session.hostPort(), false);
  raw.poll();
  session.onStep([&] { raw.poll(); });
  ASSERT_TRUE(session.stepUntil([&] { return raw.connected(); }));
  // Object 1 is the host's player, so a value let through before the hello would show in its count
  // below.
  raw.send({valuesOf(1, 1, {{kProbe, kCount, int32_t{1}}})});
  session.step(3);
  EXPECT_TRUE(host->log->contains("message before hello", LogLevel::Warning));
  EXPECT_FALSE(raw.welcomed());
  EXPECT_EQ(host->probeOwnedBy(0)->count.value(), 0);
}

// A server written by hand, for a real client to connect to.
class RawServer {
 public:
  RawServer() : driver_(settings()) {
    std::string error;
    if (!driver_.startServer(error)) throw std::runtime_error(error);
  }
  uint16_t port() const { return driver_.localPort(); }
  bool sawHello() const { return sawHello_; }
  // Has to run on every step, or the client's connection makes no progress. It remembers the
  // latest peer to connect as the target for send, and skips packets that do not decode. A hello
  // counts only as the first message of its packet.
  void poll() {
    std::vector<TransportEvent> events;
    driver_.poll(events);
    for (auto& e : events) {
      if (e.type == TransportEvent::Type::Connected) client_ = e.peer;
      if (e.type != TransportEvent::Type::Data) continue;
      std::vector<wire::Message> messages;
      std::string error;
      if (wire::decodePacket(e.data, messages, error) && !messages.empty()) {
        sawHello_ = sawHello_ || std::holds_alternative<wire::Hello>(messages[0]);
      }
    }
    driver_.flush();
  }
  // Encodes well-formed messages. The overload for bytes sends them untouched, which is how
  // malformed packets are made. Both need a connected client, so tests wait for sawHello() first.
  void send(const std::vector<wire::Message>& messages) { send(wire::encodePacket(messages)); }
  void send(const std::vector<uint8_t>& packet) {
    driver_.send(client_, Delivery::ReliableOrdered, packet);
    driver_.flush();
  }

 private:
  // Static because it runs in the initialiser of driver_, before the object is complete. Port 0
  // lets the system choose, and port() reports the result.
  static EnetDriverSettings settings() {
    EnetDriverSettings s;
    s.port = 0;
    return s;
  }
  EnetDriver driver_;
  PeerId client_ = 0;
  bool sawHello_ = false;
};

TEST(RogueServerTest, AClientDropsWhatAServerMustNotSendAndLeavesOneThatKeepsItUp) {
  RawServer server;
  LoopbackSession session;
  Peer& client = session.addPeer();
  client.transport->SetConnectionData("127.0.0.1", server.port());
  ASSERT_TRUE(client.manager->StartClient());
  session.onStep([&] { server.poll(); });
  ASSERT_TRUE(session.stepUntil([&] { return server.sawHello(); }));
  // The least a client needs to count as connected: an id, its player object and the end of the
  // snapshot. The id 5 shows that the client takes the number it is given, and it returns in
  // "disconnected 5" at the end.
  server.send({wire::Welcome{5}, wire::Spawn{1, "Player", 5, true, false, Vec3(0), math::kIdentity, {}},
               wire::SnapshotComplete{}});
  ASSERT_TRUE(session.stepUntil([&] { return client.manager->IsConnectedClient(); }));
  Probe& own = *client.probeOwnedBy(5);
  ASSERT_TRUE(own.IsOwner());

  const auto refused = [&](const std::vector<wire::Message>& messages, const std::string& why) {
    client.log->clear();
    server.send(messages);
    session.step(3);
    return client.log->contains("dropped a packet from the server: " + why, LogLevel::Warning);
  };
  // Ownership binds the server as well: count is written by the owner, so even the server's write
  // to it is refused.
  EXPECT_TRUE(refused({valuesOf(1, 10, {{kProbe, kCount, int32_t{3}}})}, "a write to 'count', which this client owns"));
  const wire::Message pose = poseOf(1, kNetworkTransform, 3, Vec3(4, 4, 4));
  EXPECT_TRUE(refused({pose}, "a pose for an object this client owns"));
  EXPECT_TRUE(refused({wire::ServerCallRequest{1, kProbe, 0, {}}}, "servers do not send server calls"));
  EXPECT_TRUE(refused({wire::Welcome{6}}, "a second welcome"));
  EXPECT_TRUE(refused({wire::Spawn{1, "Player", 0, false, false, Vec3(0), math::kIdentity, {}}}, "a second spawn of object 1"));
  EXPECT_EQ(own.count.value(), 0);
  EXPECT_EQ(own.transform().position(), Vec3(0));

  // Both messages share a packet. The spawn is skipped because its template is unknown, yet the
  // score after it is still applied, so one unusable spawn does not cost the rest of the packet.
  server.send({wire::Spawn{2, "Nope", 0, false, false, Vec3(0), math::kIdentity, {}},
               valuesOf(1, 11, {{kProbe, kScore, int32_t{4}}})});
  session.step(3);
  EXPECT_TRUE(client.log->contains("spawn of unknown network template 'Nope' ignored", LogLevel::Error));
  EXPECT_EQ(client.manager->spawnedObjects().size(), 1u);
  EXPECT_EQ(own.score.value(), 4) << "what the server writes is taken";

  client.events.clear();
  for (int i = 0; i < 11; ++i) server.send(std::vector<uint8_t>{9, 9, 9});
  ASSERT_TRUE(session.stepUntil([&] { return !client.manager->IsListening(); }));
  EXPECT_TRUE(client.log->contains("leaving the server: it kept sending invalid packets", LogLevel::Warning));
  // Leaving because of bad packets raises "disconnected" before the stop, unlike a client's own
  // Shutdown, which raises the stop alone.
  EXPECT_EQ(client.events, (std::vector<std::string>{"disconnected 5", "client stopped client"}));
}

}  // namespace
