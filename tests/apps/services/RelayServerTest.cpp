// The relay's data plane spoken to by hand: raw UDP peers bound to slots of
// allocations made over HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "apps/services/ServerOptions.h"
#include "engine/relay/RelayHop.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/UdpSocket.h"
#include "engine/services/HexBytes.h"
#include "tests/apps/services/ServerTestRig.h"

using namespace services;
using namespace services::testing;
using engine::relay::RelayDatagram;
using engine::relay::RelayHop;
using engine::relay::RelayMessage;
using engine::relay::RelayWire;
using engine::relay::SocketAddress;
using engine::relay::UdpSocket;

namespace {

// Decodes a hex string into exactly N bytes. Text that doesn't decode, or decodes to another
// length, yields all zeros instead of a partly filled array.
template <size_t N>
std::array<uint8_t, N> bytesOf(const nlohmann::json& hex) {
  const auto decoded = engine::HexBytes::decode(hex.get<std::string>());
  std::array<uint8_t, N> out{};
  if (decoded && decoded->size() == N) std::copy(decoded->begin(), decoded->end(), out.begin());
  return out;
}

// One peer's slot, as the control plane handed it out.
struct Slot {
  engine::relay::AllocationId allocation{};
  engine::relay::ConnectionData connection{};
  engine::relay::Key bindKey{};

  static Slot of(const nlohmann::json& grant) {
    Slot s;
    s.allocation = bytesOf<16>(grant["allocationId"]);
    s.connection = bytesOf<16>(grant["connectionData"]);
    // The granted 32-byte key does not sign binds itself; a key derived from it for that purpose
    // does, and the slot keeps only the derived one.
    s.bindKey = engine::relay::RelayKeys::derive(bytesOf<32>(grant["key"]), engine::relay::KeyPurpose::Bind);
    return s;
  }
};

// The raw bytes of a datagram, cut to the size received, beside their parsed form.
struct Received {
  std::vector<uint8_t> bytes;
  RelayDatagram datagram;
  std::string payload() const { return {datagram.payload.begin(), datagram.payload.end()}; }
};

// A raw UDP peer of the relay.
class RawPeer {
 public:
  explicit RawPeer(int relayPort) {
    std::string error;
    relay_ = *SocketAddress::resolve("127.0.0.1", static_cast<uint16_t>(relayPort), error);
    socket_.emplace(std::move(*UdpSocket::openFor(relay_, error)));
  }

  void send(const std::vector<uint8_t>& datagram) { socket_->sendTo(relay_, datagram); }
  // Data, Ping, Leave and Kick signed for this peer's binding.
  std::vector<uint8_t> dataFor(uint32_t peer, const std::string& text) {
    // Builds the signed datagram without sending it, so a test can keep the bytes and send them a
    // second time as a replay.
    std::vector<uint8_t> datagram;
    RelayWire::data(peer, std::vector<uint8_t>(text.begin(), text.end()), hop, datagram);
    return datagram;
  }
  void data(uint32_t peer, const std::string& text) { send(dataFor(peer, text)); }
  std::vector<uint8_t> signal(RelayMessage type) { return RelayWire::signal(type, hop); }
  std::vector<uint8_t> kick(uint32_t peer) { return RelayWire::peerSignal(RelayMessage::Kick, peer, hop); }
  // Binds `slot`; the index the relay acknowledged within `waitMs`, or none.
  std::optional<uint32_t> bind(const Slot& slot, uint64_t counter, int waitMs = 500) {
    send(RelayWire::bind(slot.allocation, slot.connection, counter, counter, slot.bindKey));
    // Takes the next datagram as the acknowledgement, so notices still queued on the socket must
    // be read before binding again, or the bind counts as failed.
    const auto ack = next(waitMs);
    if (!ack || !RelayWire::bindAckIsAuthentic(ack->datagram, slot.allocation, slot.connection, slot.bindKey)) {
      return std::nullopt;
    }
    // Replaced only after an authentic acknowledgement, so a refused bind leaves the signing state
    // of an earlier binding in place.
    hop = RelayHop(slot.bindKey, counter);
    return ack->datagram.peer;
  }
  // Whether a notice from the relay is signed for this peer's binding.
  bool fromRelay(const Received& notice) { return hop.admit(notice.datagram); }

  // Signs what this peer sends and checks what it receives, for its latest binding. It is public
  // so that a test can put in one made from a guessed key.
  RelayHop hop;

  // The next datagram from the relay within `waitMs`, parsed.
  std::optional<Received> next(int waitMs = 500) {
    // None has several causes: nothing came in time, it came from another address, or it could not
    // be parsed. In the last two cases the datagram has been consumed.
    if (!socket_->waitReadable(waitMs)) return std::nullopt;
    auto received = std::make_optional<Received>();
    // Room for a large datagram first; the buffer is then shrunk to the received size, since the
    // parser must not see the unused rest.
    received->bytes.resize(2048);
    SocketAddress from;
    const auto size = socket_->receive(received->bytes, from);
    if (!size || !(from == relay_)) return std::nullopt;
    received->bytes.resize(*size);
    const auto parsed = RelayWire::parse(received->bytes);
    if (!parsed) return std::nullopt;
    received->datagram = *parsed;
    return received;
  }

 private:
  SocketAddress relay_;
  std::optional<UdpSocket> socket_;
};

// Gives each test its own server and three signed-in players. The rig is declared first because
// members are initialised in order and the players sign in through it.
struct RelayServerTest : ::testing::Test {
  ServerTestRig rig;
  ServerTestRig::Credentials hostPlayer = rig.signIn();
  ServerTestRig::Credentials guestPlayer = rig.signIn();
  ServerTestRig::Credentials thirdPlayer = rig.signIn();

  // Returns the host's grant as JSON, with the ids and key that Slot::of reads. The status isn't
  // checked here, so a failure shows up in the later use of the body.
  nlohmann::json allocate(int maxConnections = 4) {
    return rig.send("POST", "/v1/relay/allocations", nlohmann::json{{"maxConnections", maxConnections}}.dump(),
                    hostPlayer.token)
        .body;
  }
  // Asks as the host for the code that other players join with; an empty string if the answer has
  // none.
  std::string codeOf(const nlohmann::json& allocation) {
    return rig.send("GET", "/v1/relay/allocations/" + allocation["allocationId"].get<std::string>() + "/joincode", {},
                    hostPlayer.token)
        .body.value("joinCode", "");
  }
  ServerTestRig::Reply join(const std::string& code) { return joinAs(guestPlayer, code); }
  ServerTestRig::Reply joinAs(const ServerTestRig::Credentials& player, const std::string& code) {
    return rig.send("POST", "/v1/relay/join", nlohmann::json{{"joinCode", code}}.dump(), player.token);
  }
  RelayStats stats() { return rig.server.relay().stats(); }
  // Sends and waits until the relay has taken the datagram.
  bool delivered(RawPeer& peer, const std::vector<uint8_t>& datagram) {
    // The counter must be read before sending, or a quick relay could count the datagram first and
    // the wait would run out. True means only that the relay took the datagram, not that it
    // accepted it.
    const uint64_t before = stats().received;
    peer.send(datagram);
    return eventually([&] { return stats().received > before; });
  }
  // Waits for the relay thread to have counted something.
  bool eventually(const std::function<bool()>& done) {
    // At most 500 pauses of 2 ms, so about a second before giving up; the condition is tested once
    // more at the end.
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
};

TEST_F(RelayServerTest, DataGoesBetweenHostAndClientsOfOneAllocationOnly) {
  const nlohmann::json a = allocate();
  const nlohmann::json b = allocate();
  const std::string code = codeOf(a);
  RawPeer hostA(rig.server.relay().port());
  RawPeer clientA(rig.server.relay().port());
  RawPeer hostB(rig.server.relay().port());
  // The host's slot has index 0, and clients are numbered from 1 in the order they join.
  ASSERT_EQ(hostA.bind(Slot::of(a), 1), 0u);
  ASSERT_EQ(clientA.bind(Slot::of(join(code).body), 1), 1u);
  ASSERT_EQ(hostB.bind(Slot::of(b), 1), 0u);

  hostA.data(1, "to the client");
  auto atClient = clientA.next();
  ASSERT_TRUE(atClient);
  EXPECT_EQ(atClient->datagram.type, RelayMessage::Deliver);
  EXPECT_EQ(atClient->datagram.peer, 0u) << "stamped with the sender's index";
  EXPECT_EQ(atClient->payload(), "to the client");
  clientA.data(0, "to the host");
  auto atHost = hostA.next();
  ASSERT_TRUE(atHost);
  EXPECT_EQ(atHost->datagram.peer, 1u);
  EXPECT_EQ(atHost->payload(), "to the host");

  // The datagrams can arrive before the relay thread has counted them, so the snapshot waits for
  // both; otherwise a late count would look like forwarding in the last check.
  ASSERT_TRUE(eventually([&] { return stats().forwarded == 2; }));
  const RelayStats before = stats();
  hostB.data(1, "across allocations");  // B has no client 1
  // Index 1 is the sender's own. A client can reach only index 0, the host.
  clientA.data(1, "client to client");
  hostA.data(7, "to nobody");
  ASSERT_TRUE(eventually([&] { return stats().droppedNoRoute == before.droppedNoRoute + 3; }));
  // The three drops are already counted, so a short wait is enough to notice a datagram that was
  // passed on by mistake.
  EXPECT_FALSE(clientA.next(50));
  EXPECT_FALSE(hostA.next(0));
  EXPECT_EQ(stats().forwarded, before.forwarded);
}

TEST_F(RelayServerTest, ABindMustProveTheKeyAndCannotBeReplayed) {
  const nlohmann::json allocation = allocate();
  const Slot slot = Slot::of(allocation);
  RawPeer host(rig.server.relay().port());
  RawPeer client(rig.server.relay().port());
  RawPeer thief(rig.server.relay().port());

  Slot forged = slot;
  // One flipped bit: everything but the key is right, so the refusal must come from the signature.
  forged.bindKey[0] ^= 1;
  EXPECT_FALSE(host.bind(forged, 1, 20));
  Slot unknown = slot;
  unknown.allocation[0] ^= 1;
  EXPECT_FALSE(host.bind(unknown, 2, 20));
  // A wrong key and an unknown allocation end up in the same counter, and neither bind was
  // answered.
  ASSERT_TRUE(eventually([&] { return stats().droppedUnauthenticated == 2; }));

  const auto bind = RelayWire::bind(slot.allocation, slot.connection, 10, 10, slot.bindKey);
  // Sent by hand instead of through RawPeer::bind, so that the very same bytes can be sent again
  // from another socket.
  host.send(bind);
  // Also takes the acknowledgement off the socket, so that the next read sees the client's data.
  ASSERT_TRUE(host.next());
  thief.send(bind);  // the same datagram, from elsewhere
  // The accepted bind had counter 10, and a new one has to be higher: the copy repeats 10 and the
  // next attempt uses 9, so both fail.
  ASSERT_TRUE(eventually([&] { return stats().droppedReplayed == 1; }));
  EXPECT_FALSE(thief.bind(slot, 9, 20)) << "an older counter";

  ASSERT_EQ(client.bind(Slot::of(join(codeOf(allocation)).body), 1), 1u);
  // Data for index 0 goes to the address bound to it, which shows that the refused binds did not
  // move the slot.
  client.data(0, "still yours");
  ASSERT_TRUE(host.next());
  EXPECT_FALSE(thief.next(20));

  // The holder of the key may move its slot with a newer counter.
  RawPeer moved(rig.server.relay().port());
  // Counter 11 is above 10 and signed with the right key, so the slot moves to this socket and the
  // old one receives nothing more.
  ASSERT_EQ(moved.bind(slot, 11), 0u);
  client.data(0, "to the new address");
  auto atMoved = moved.next();
  ASSERT_TRUE(atMoved);
  EXPECT_EQ(atMoved->payload(), "to the new address");
  EXPECT_FALSE(host.next(20));
}

// A peer of an earlier release: its binds are refused without an answer, and
// the relay says why once, however many come.
TEST_F(RelayServerTest, ABindOfAnotherWireVersionIsRefusedAndLoggedOnce) {
  const Slot slot = Slot::of(allocate());
  RawPeer earlier(rig.server.relay().port());
  auto bind = RelayWire::bind(slot.allocation, slot.connection, 1, 1, slot.bindKey);
  // The first byte carries the wire version; the rest is left as an otherwise valid bind.
  bind[0] = engine::relay::kWireVersion - 1;
  const uint64_t before = stats().droppedMalformed;
  for (int i = 0; i < 3; ++i) earlier.send(bind);
  // All three must be counted before the log is searched, or a repeated line could be missed.
  ASSERT_TRUE(eventually([&] { return stats().droppedMalformed == before + 3; }));
  EXPECT_FALSE(earlier.next(20)) << "no answer to a peer of another version";
  int logged = 0;
  for (const auto& line : rig.logLines()) logged += line.find("relayVersionRefused") != std::string::npos;
  EXPECT_EQ(logged, 1);
  EXPECT_EQ(stats().bindsAccepted, 0u);
}

TEST_F(RelayServerTest, AHostSilentForTheKeepAliveTimeoutEndsItsAllocation) {
  const nlohmann::json allocation = allocate();
  const std::string id = allocation["allocationId"];
  RawPeer host(rig.server.relay().port());
  RawPeer client(rig.server.relay().port());
  ASSERT_TRUE(host.bind(Slot::of(allocation), 1));
  ASSERT_TRUE(client.bind(Slot::of(join(codeOf(allocation)).body), 1));

  const auto keepAlive = RelaySettings{}.keepAliveTimeout;
  // The rig's clock moves only by hand here, so the test can stop 1 ms short of the timeout
  // without really waiting.
  rig.clock.advance(keepAlive - std::chrono::milliseconds(1));
  // The clock may advance only after the relay has taken the ping; otherwise the ping would be
  // stamped with the later time.
  ASSERT_TRUE(delivered(host, host.signal(RelayMessage::Ping)));
  // Nearly two timeouts have passed since the binds, but the host's ping is 1 ms less than one
  // timeout old. The client has sent nothing since, so the host's ping alone carries the
  // allocation.
  rig.clock.advance(keepAlive - std::chrono::milliseconds(1));
  EXPECT_EQ(rig.send("GET", "/v1/relay/allocations/" + id + "/joincode", {}, hostPlayer.token).status, 200)
      << "a ping keeps it alive";

  // Now the host has been silent for exactly the timeout, which already counts as expired.
  rig.clock.advance(std::chrono::milliseconds(1));
  const auto probe = rig.send("GET", "/v1/relay/allocations/" + id + "/joincode", {}, hostPlayer.token);
  EXPECT_EQ(probe.status, 404);
  EXPECT_EQ(probe.reason(), "AllocationNotFound");
  auto told = client.next();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->datagram.type, RelayMessage::Closed);
  EXPECT_TRUE(client.fromRelay(*told));
  told = host.next();
  ASSERT_TRUE(told) << "a timed-out host may still be listening";
  EXPECT_EQ(told->datagram.type, RelayMessage::Closed);
  EXPECT_TRUE(host.fromRelay(*told));
  EXPECT_EQ(rig.server.relayAllocations(), 0u);
}

TEST_F(RelayServerTest, ClientsThatLeaveOrAreKickedFreeTheirSlots) {
  // Room for one client; the host doesn't use up that place.
  const nlohmann::json allocation = allocate(1);
  const std::string code = codeOf(allocation);
  RawPeer host(rig.server.relay().port());
  ASSERT_TRUE(host.bind(Slot::of(allocation), 1));

  RawPeer first(rig.server.relay().port());
  ASSERT_EQ(first.bind(Slot::of(join(code).body), 1), 1u);
  EXPECT_EQ(joinAs(thirdPlayer, code).reason(), "AllocationFull");
  // The third player was just refused, so the later join succeeds only if this Leave really frees
  // the slot.
  first.send(first.signal(RelayMessage::Leave));
  auto left = host.next();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->datagram.type, RelayMessage::PeerLeft);
  EXPECT_EQ(left->datagram.peer, 1u);
  EXPECT_TRUE(host.fromRelay(*left));

  RawPeer second(rig.server.relay().port());
  // The freed slot is given out under a new index, 2 after 1, so a late datagram meant for the
  // client that left cannot reach its successor.
  ASSERT_EQ(second.bind(Slot::of(join(code).body), 1), 2u) << "indexes are never reused";
  // The client tries to kick its own index. Waiting until the relay has taken it gives the silence
  // checked next its meaning.
  ASSERT_TRUE(delivered(second, second.kick(2)));
  EXPECT_FALSE(second.next(20)) << "only the host may kick";
  host.send(host.kick(2));
  auto kicked = second.next();
  ASSERT_TRUE(kicked);
  EXPECT_EQ(kicked->datagram.type, RelayMessage::Closed);
  // The kick freed the slot, and this join takes it without binding, which sets up the timeout
  // check below.
  EXPECT_EQ(join(code).status, 200);

  // A slot joined but never bound is freed after the unbound timeout.
  EXPECT_EQ(joinAs(thirdPlayer, code).reason(), "AllocationFull");
  const auto unbound = RelaySettings{}.unboundTimeout;
  // The time passes in two halves with a ping after each, so that the host's own silence doesn't
  // end the allocation before the unbound slot runs out.
  rig.clock.advance(unbound / 2);
  ASSERT_TRUE(delivered(host, host.signal(RelayMessage::Ping)));
  rig.clock.advance(unbound / 2);
  ASSERT_TRUE(delivered(host, host.signal(RelayMessage::Ping)));
  EXPECT_EQ(joinAs(thirdPlayer, code).status, 200);
}

// A client knows the host's connection data and, for all it tries, another
// client's: its own key binds neither, not even with the highest counter,
// and their holders bind as before.
TEST_F(RelayServerTest, AClientCanBindNeitherTheHostsSlotNorAnotherClients) {
  const nlohmann::json allocation = allocate();
  const std::string code = codeOf(allocation);
  const nlohmann::json mine = join(code).body;
  const nlohmann::json theirs = joinAs(thirdPlayer, code).body;
  const Slot own = Slot::of(mine);
  EXPECT_NE(Slot::of(allocation).bindKey, own.bindKey) << "a client is not given the host's key";

  RawPeer thief(rig.server.relay().port());
  // The host's connection data is tried twice, once from the host's grant and once as the joining
  // client was told it, with the other client's in between.
  for (const auto& target : {allocation["connectionData"], theirs["connectionData"], mine["hostConnectionData"]}) {
    // Allocation and key stay the client's own and only the connection data is swapped, so each
    // bind is signed with a real key that belongs to another slot.
    Slot stolen = own;
    stolen.connection = bytesOf<16>(target);
    EXPECT_FALSE(thief.bind(stolen, UINT64_MAX, 20));
  }
  ASSERT_TRUE(eventually([&] { return stats().droppedUnauthenticated == 3; }));
  EXPECT_EQ(stats().bindsAccepted, 0u);

  RawPeer host(rig.server.relay().port());
  RawPeer other(rig.server.relay().port());
  // Counter 1 is accepted although UINT64_MAX was tried on this slot before: a refused bind must
  // not raise the stored counter, or anyone could lock the holder out.
  ASSERT_EQ(host.bind(Slot::of(allocation), 1), 0u);
  // The third player joined second, so its index is 2, although it binds before client 1 does.
  ASSERT_EQ(other.bind(Slot::of(theirs), 1), 2u);
  ASSERT_EQ(thief.bind(own, 1), 1u) << "its own slot, as any client";
  thief.data(0, "hello host");
  auto atHost = host.next();
  ASSERT_TRUE(atHost);
  EXPECT_EQ(atHost->datagram.peer, 1u) << "the thief speaks as itself";
}

TEST_F(RelayServerTest, APlayerHoldsOneClientSlotOfAnAllocation) {
  const nlohmann::json allocation = allocate(2);
  const std::string code = codeOf(allocation);
  const nlohmann::json first = join(code).body;
  // Joining again as the same player returns the existing grant, with the same key, and takes no
  // second place.
  const nlohmann::json again = join(code).body;
  EXPECT_EQ(again["connectionData"], first["connectionData"]) << "the same slot again";
  EXPECT_EQ(again["key"], first["key"]);
  const nlohmann::json third = joinAs(thirdPlayer, code).body;
  EXPECT_NE(third["connectionData"], first["connectionData"]);
  EXPECT_NE(third["key"], first["key"]);
  // A newly signed-in player is needed here, because the guest and the third player would just get
  // their own slots back.
  EXPECT_EQ(joinAs(rig.signIn(), code).reason(), "AllocationFull") << "two players, two slots";

  RawPeer client(rig.server.relay().port());
  ASSERT_EQ(client.bind(Slot::of(first), 1), 1u);
  // The rejoin keeps the slot's counter as well as its key, so this bind needs 2 to follow the 1
  // used above.
  ASSERT_EQ(client.bind(Slot::of(join(code).body), 2), 1u) << "a rejoin binds the slot it had";
}

// After binding, the source address alone proves nothing: whatever arrives
// "from" a bound peer without its binding's trailer (made up, or replayed)
// is dropped, and the session goes on.
TEST_F(RelayServerTest, DatagramsFromABoundAddressCountOnlyWhenTheirHolderSignedThem) {
  const nlohmann::json allocation = allocate();
  RawPeer host(rig.server.relay().port());
  RawPeer client(rig.server.relay().port());
  ASSERT_TRUE(host.bind(Slot::of(allocation), 1));
  ASSERT_TRUE(client.bind(Slot::of(join(codeOf(allocation)).body), 1));
  // Properly signed and delivered once, so that when it is sent again below, only the repetition
  // can be the ground for refusing it.
  const auto captured = client.dataFor(0, "once only");
  client.send(captured);
  ASSERT_TRUE(host.next());

  RawPeer forger(rig.server.relay().port());
  engine::relay::Key guessed{};
  engine::relay::RelayKeys::random(guessed);
  // Uses the same counter as the real bindings, which leaves the key as the only thing the forger
  // has wrong.
  forger.hop = RelayHop(guessed, 1);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> forgeries = {
      {"the host's Leave", forger.signal(RelayMessage::Leave)},
      {"the host's Kick", forger.kick(1)},
      {"the client's Leave", forger.signal(RelayMessage::Leave)},
      {"the client's Data", forger.dataFor(0, "spoofed")},
      {"the client's Data again", captured},
      {"a Ping to keep a slot alive", forger.signal(RelayMessage::Ping)},
  };
  for (size_t i = 0; i < forgeries.size(); ++i) {
    // The same socket as the victim: the relay sees the victim's address.
    RawPeer& victim = i < 2 ? host : client;
    // Taken afresh for each forgery, so every one has to be counted as unauthenticated by itself
    // and a failure names its case.
    const uint64_t before = stats().droppedUnauthenticated;
    victim.send(forgeries[i].second);
    EXPECT_TRUE(eventually([&] { return stats().droppedUnauthenticated == before + 1; })) << forgeries[i].first;
  }
  // Had the forged Leave or Kick worked, a PeerLeft or Closed notice would be waiting on one of
  // these sockets.
  EXPECT_FALSE(host.next(20));
  EXPECT_FALSE(client.next(0));

  // Traffic in both directions shows that the refused datagrams used up neither side's binding.
  client.data(0, "still here");
  auto atHost = host.next();
  ASSERT_TRUE(atHost);
  EXPECT_EQ(atHost->payload(), "still here");
  host.data(1, "and so am I");
  ASSERT_TRUE(client.next());
  EXPECT_EQ(rig.server.relayAllocations(), 1u);
}

TEST(RelayOptionsTest, TheRelayHasItsOwnAddressPortAndTimeouts) {
  std::string error;
  const auto options =
      ServerOptions::parse({"--relay-address", "0.0.0.0", "--relay-public-address=relay.example.org", "--relay-port",
                            "0", "--relay-unbound-timeout", "5", "--relay-keepalive-timeout=2.5"},
                           error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->settings.relay.address, "0.0.0.0");
  EXPECT_EQ(options->settings.relay.publicAddress, "relay.example.org");
  EXPECT_EQ(options->settings.relay.port, 0);
  EXPECT_EQ(options->settings.relay.unboundTimeout, std::chrono::seconds(5));
  EXPECT_EQ(options->settings.relay.keepAliveTimeout, std::chrono::milliseconds(2500));
  const auto defaults = ServerOptions::parse({}, error);
  EXPECT_EQ(defaults->settings.relay.port, kDefaultRelayPort);
  EXPECT_EQ(defaults->settings.relay.unboundTimeout, std::chrono::seconds(60));

  // One past the highest port, an empty address, a timeout of zero and an option without its
  // value: each must be refused with a message.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--relay-port", "65536"}, {"--relay-address="}, {"--relay-unbound-timeout", "0"}, {"--relay-keepalive-timeout"}}) {
    // Cleared so that a message left by the previous case cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(ServerOptions::parse(args, error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
