// Sessions through the relay: a host World and client Worlds joined by the
// host's join code, with the services and the relay running in-process.
#include <gtest/gtest.h>

#include "engine/relay/RelayHop.h"
#include "engine/relay/RelayServerData.h"
#include "engine/relay/RelayWire.h"
#include "engine/services/RelayServiceException.h"
#include "tests/engine/relay/RelayTestRig.h"

using namespace engine;
using namespace relaytest;

namespace {

using Events = std::vector<std::string>;

// Searched for in the raw bytes the tap saw, so it has to be too distinctive to turn up by chance.
// The rider's message must also hold it uncut, since the test compares the whole text.
const std::string kMarker = "marker-text-only-the-riders-should-read";

// GoogleTest builds a new fixture for each test, so every one starts with its own relay, counters
// and client ids; that is why tests can name clients 1 and 2 outright.
struct RelaySessionTest : ::testing::Test {
  RelayTestRig rig;
};

// The same session in both connection types; a tap on one client's path
// shows whether the network could read it.
struct ConnectionTypeTest : RelaySessionTest, ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ConnectionTypeTest, HostAndTwoClientsSpawnAndReplicateThroughTheRelay) {
  const auto [connectionType, readableOnTheWire] = GetParam();
  Peer& host = rig.addPeer();
  Peer& first = rig.addPeer();
  Peer& second = rig.addPeer();
  Tap tap(rig.relayPort());
  // The tap forwards only when pumped, so it is tied to the rig's steps before any client starts;
  // without this the second client's path would stall. The callback refers to a local, so the rig
  // must not be stepped once the test body has ended.
  rig.onStep([&] { tap.pump(); });

  const std::string code = rig.startHost(host, connectionType).joinCode;
  ASSERT_TRUE(rig.startClient(first, code, connectionType));
  // The hook changes the joined data before the client uses it. Pointing the endpoint ports at the
  // tap sends only this client through it, while the first one talks to the relay directly.
  ASSERT_TRUE(rig.startClient(second, code, connectionType, [&](JoinAllocation& joined) {
    for (auto& endpoint : joined.serverEndpoints) endpoint.port = tap.port();
  }));
  ASSERT_TRUE(rig.allConnected());

  // The same events, in the same order, as through a direct address.
  EXPECT_EQ(host.events, (Events{"server started", "client started", "connected 0", "connected 1", "connected 2"}));
  EXPECT_EQ(first.events, (Events{"client started", "connected 1"}));
  EXPECT_EQ(second.events, (Events{"client started", "connected 2"}));

  // Each value is written by the rider's owner. The marker travels from the first client through
  // the host to the second, so its last stretch crosses the tap.
  first.riderOwnedBy(1)->laps.setValue(7);
  first.riderOwnedBy(1)->message.setValue(kMarker);
  host.riderOwnedBy(0)->laps.setValue(3);
  ASSERT_TRUE(rig.stepUntil([&] {
    return second.riderOwnedBy(1)->message.value().str() == kMarker && second.riderOwnedBy(0)->laps.value() == 3 &&
           first.riderOwnedBy(0)->laps.value() == 3;
  }));
  // The wait did not cover these laps. They were set before the message, so they must be there
  // once the message is.
  EXPECT_EQ(host.riderOwnedBy(1)->laps.value(), 7);
  EXPECT_EQ(second.riderOwnedBy(1)->laps.value(), 7);

  // Guards the next check: "dtls" expects the marker not to be seen, which a tap that carried no
  // traffic would satisfy as well.
  EXPECT_GT(tap.datagrams(), 0u);
  EXPECT_EQ(tap.saw(kMarker), readableOnTheWire) << connectionType;
  EXPECT_GT(rig.server->relay().stats().forwarded, 0u);
  for (Peer* p : {&host, &first, &second}) EXPECT_EQ(p->driver()->stats().droppedUnauthentic, 0u);
}

// Each pair is a connection type and whether the tap should be able to read the marker. The name
// doubles as the test's suffix, so it has to stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Types, ConnectionTypeTest,
                         ::testing::Values(std::pair{"dtls", false}, std::pair{"udp", true}),
                         [](const auto& info) { return std::string(info.param.first); });

// The relay data of an allocation as raw bytes, for speaking to the relay by hand.
struct RawSlot {
  RelayDriverSettings data;
  relay::UdpSocket socket;
  relay::SocketAddress relayAddress;
  relay::RelayHop hop;  // of the bind sent
};

// Binds as the allocation's owner from a plain socket. It returns without waiting for an answer,
// so a caller that needs the slot bound has to watch the relay's bindsAccepted counter. The socket
// is kept because later datagrams must leave from the address that was bound.
RawSlot bindRaw(const Allocation& allocation, uint16_t relayPort) {
  RelayDriverSettings data = RelayDriverSettingsFor(allocation, "udp");
  std::string error;
  auto relayAddress = relay::SocketAddress::resolve("127.0.0.1", relayPort, error);
  auto socket = relay::UdpSocket::openFor(*relayAddress, error);
  // The hop is signed with a key derived for binding, not with the allocation's key itself; the
  // returned hop uses the same derived key, so what it signs belongs to this binding.
  const relay::Key bindKey = relay::RelayKeys::derive(data.key, relay::KeyPurpose::Bind);
  socket->sendTo(*relayAddress, relay::RelayWire::bind(data.allocation, data.connection, 1, 1, bindKey));
  return {data, std::move(*socket), *relayAddress, relay::RelayHop(bindKey, 1)};
}

// A hop of no binding: what someone without the slot's key can sign with.
relay::RelayHop forgedHop() {
  relay::Key guessed{};
  relay::RelayKeys::random(guessed);
  return relay::RelayHop(guessed, 1);
}

// Wraps the text as a data datagram for the given peer index, signed by the hop passed in. The hop
// decides whether the relay can take it as coming from a bound slot.
std::vector<uint8_t> dataFor(uint32_t peer, const std::string& text, relay::RelayHop& hop) {
  std::vector<uint8_t> datagram;
  relay::RelayWire::data(peer, std::vector<uint8_t>(text.begin(), text.end()), hop, datagram);
  return datagram;
}

TEST_F(RelaySessionTest, DatagramsFromOutsideTheAllocationAreDroppedAndCounted) {
  Peer& host = rig.addPeer();
  Peer& client = rig.addPeer();
  Peer& outsider = rig.addPeer();
  const auto hosted = rig.startHost(host, "dtls");
  ASSERT_TRUE(rig.startClient(client, hosted.joinCode, "dtls"));
  // Lets the session settle before the counters are read, so that joining does not disturb the
  // exact differences checked below.
  ASSERT_TRUE(rig.stepUntil([&] { return client.manager->IsConnectedClient() && host.riders().size() == 2; }));
  const services::RelayStats before = rig.server->relay().stats();
  const uint64_t clientForeignBefore = client.driver()->stats().droppedForeign;

  // An address bound to no slot, aiming at the host and at client 1.
  RawSlot stranger = bindRaw(rig.await(outsider.relay().CreateAllocation(1)), rig.relayPort());
  std::string error;
  // This socket sends no bind, so the relay knows no slot for its address.
  auto unbound = relay::UdpSocket::openFor(stranger.relayAddress, error);
  ASSERT_TRUE(unbound);
  relay::RelayHop none = forgedHop();
  unbound->sendTo(stranger.relayAddress, dataFor(relay::kHostIndex, "hello host", none));
  unbound->sendTo(stranger.relayAddress, dataFor(1, "hello client", none));
  // The host of another allocation, bound with its own key, aiming at a
  // client index that exists only in the first allocation.
  ASSERT_TRUE(rig.stepUntil([&] { return rig.server->relay().stats().bindsAccepted > before.bindsAccepted; }));
  // Here the sender is genuinely bound, and what fails is the target: nobody joined its own
  // allocation, so index 1 leads nowhere. It counts as no route instead of foreign.
  stranger.socket.sendTo(stranger.relayAddress, dataFor(1, "hello client", stranger.hop));
  // Straight at the client's socket, past the relay.
  auto clientAddress = relay::SocketAddress::resolve("127.0.0.1", client.driver()->localPort(), error);
  // The client's driver must judge by the sender's address, because this datagram does not come
  // from the relay's.
  unbound->sendTo(*clientAddress, dataFor(relay::kHostIndex, "not from the relay", none));

  // Exact sums: two datagrams from the unbound socket, one with no route, one straight at the
  // client. A datagram counted twice or under the wrong heading keeps the wait from ending.
  ASSERT_TRUE(rig.stepUntil([&] {
    const services::RelayStats now = rig.server->relay().stats();
    return now.droppedForeign == before.droppedForeign + 2 && now.droppedNoRoute == before.droppedNoRoute + 1 &&
           client.driver()->stats().droppedForeign == clientForeignBefore + 1;
  }));
  // The session carries on untouched.
  client.riderOwnedBy(1)->laps.setValue(12);
  ASSERT_TRUE(rig.stepUntil([&] { return host.riderOwnedBy(1)->laps.value() == 12; }));
  // "connected 1" still being the last event shows that no disconnect was reported on either side.
  EXPECT_EQ(host.events.back(), "connected 1");
  EXPECT_EQ(client.events.back(), "connected 1");
  EXPECT_EQ(client.driver()->stats().droppedUnauthentic, 0u);
}

// Someone on a client's path spoofs either side's address: the relay "from
// the client", the client "from the relay". Nothing made up or replayed ends
// the session or gets into it, in either connection type.
struct SpoofTest : RelaySessionTest, ::testing::WithParamInterface<const char*> {};

TEST_P(SpoofTest, SpoofedDatagramsNeitherEndNorEnterASession) {
  const std::string connectionType = GetParam();
  Peer& host = rig.addPeer();
  Peer& client = rig.addPeer();
  Tap tap(rig.relayPort());
  rig.onStep([&] { tap.pump(); });
  const std::string code = rig.startHost(host, connectionType).joinCode;
  ASSERT_TRUE(rig.startClient(client, code, connectionType, [&](JoinAllocation& joined) {
    for (auto& endpoint : joined.serverEndpoints) endpoint.port = tap.port();
  }));
  ASSERT_TRUE(rig.allConnected());
  // Sends real traffic through the tap first, so that there are genuine datagrams in it to replay
  // later.
  client.riderOwnedBy(1)->laps.setValue(1);
  ASSERT_TRUE(rig.stepUntil([&] { return host.riderOwnedBy(1)->laps.value() == 1; }));

  // A channel Disconnect frame in a payload of either kind, under no key.
  const auto disconnectPayload = [](relay::PayloadKind kind) {
    std::vector<uint8_t> payload{static_cast<uint8_t>(kind), 0, 0, 0, 1, 0, 0, 0, 0, 0x05};
    // Leaves zero bytes where the tag belongs, so the payload has the length of a real one but no
    // valid tag.
    payload.resize(payload.size() + relay::kTagBytes);
    return payload;
  };
  // Builds what the client would receive as coming from the host: toDeliver turns the data
  // datagram into its delivered form in place and returns the new length, to which the buffer is
  // cut.
  const auto deliverFromHost = [](const std::vector<uint8_t>& payload) {
    relay::RelayHop any = forgedHop();
    std::vector<uint8_t> datagram;
    relay::RelayWire::data(relay::kHostIndex, payload, any, datagram);
    datagram.resize(relay::RelayWire::toDeliver(datagram, relay::kHostIndex));
    return datagram;
  };
  relay::RelayHop forged = forgedHop();
  std::vector<uint8_t> forgedData;
  relay::RelayWire::data(relay::kHostIndex, disconnectPayload(relay::PayloadKind::Plain), forged, forgedData);
  // Three datagrams the relay must refuse: a Leave and a Data signed with a guessed key, and a
  // genuine Data that the tap has already passed on once. The last has a correct signature, so
  // only replay protection can stop it.
  const std::vector<std::vector<uint8_t>> toRelay = {
      relay::RelayWire::signal(relay::RelayMessage::Leave, forged),
      forgedData,
      tap.last(relay::RelayMessage::Data, false),  // a replay
  };
  // Four for the client: a forged Closed, a forged disconnect in each payload kind, and a Deliver
  // it has already received.
  const std::vector<std::vector<uint8_t>> toClient = {
      relay::RelayWire::signal(relay::RelayMessage::Closed, forged),
      deliverFromHost(disconnectPayload(relay::PayloadKind::Plain)),
      deliverFromHost(disconnectPayload(relay::PayloadKind::Sealed)),
      tap.last(relay::RelayMessage::Deliver, true),  // a replay
  };
  // An empty entry would mean the tap had nothing recorded to replay, and the test would prove
  // less than it claims.
  for (const auto& datagram : toRelay) ASSERT_FALSE(datagram.empty());
  for (const auto& datagram : toClient) ASSERT_FALSE(datagram.empty());
  // The same frames in the first version's Sealed payload: told apart from
  // a forgery and refused as a peer of another version.
  auto earlierVersion = disconnectPayload(relay::PayloadKind::Sealed);
  earlierVersion[0] = 0x13;
  tap.toPeer(deliverFromHost(earlierVersion));

  // Both counters are read before anything on the two lists is sent, so the differences cover
  // every entry.
  const uint64_t relayBefore = rig.server->relay().stats().droppedUnauthenticated;
  const uint64_t clientBefore = client.driver()->stats().droppedUnauthentic;
  for (const auto& datagram : toRelay) tap.toRelay(datagram);
  for (const auto& datagram : toClient) tap.toPeer(datagram);
  // The relay's count must rise by exactly 3, the client's by at least 4. The payload of another
  // version is counted on its own, in refusedOtherVersion, not among the forgeries.
  ASSERT_TRUE(rig.stepUntil([&] {
    return rig.server->relay().stats().droppedUnauthenticated == relayBefore + toRelay.size() &&
           client.driver()->stats().droppedUnauthentic >= clientBefore + toClient.size() &&
           client.driver()->stats().refusedOtherVersion == 1;
  }));

  // New values in both directions show that the session still works, and that refusing the replays
  // did not make either side refuse what comes after them.
  client.riderOwnedBy(1)->laps.setValue(2);
  host.riderOwnedBy(0)->laps.setValue(5);
  ASSERT_TRUE(rig.stepUntil(
      [&] { return host.riderOwnedBy(1)->laps.value() == 2 && client.riderOwnedBy(0)->laps.value() == 5; }));
  EXPECT_EQ(host.events.back(), "connected 1");
  EXPECT_EQ(client.events.back(), "connected 1");
  EXPECT_EQ(host.manager->ConnectedClientsIds(), (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(host.driver()->stats().droppedUnauthentic, 0u) << "nothing forged got through the relay";
}

INSTANTIATE_TEST_SUITE_P(Types, SpoofTest, ::testing::Values("dtls", "udp"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(RelaySessionTest, AWrongKeyIsRefusedAtTheRelayForClientAndHost) {
  Peer& host = rig.addPeer();
  Peer& client = rig.addPeer();
  const auto hosted = rig.startHost(host, "dtls");
  const uint64_t refusedBefore = rig.server->relay().stats().droppedUnauthenticated;

  // Has to be set before the start. The client gives up only when its timeout runs out, so a short
  // one keeps the test quick.
  client.transport->settings.timeoutMs = 250;
  // A single flipped bit: allocation, slot and address are all right, so the key alone is what the
  // relay refuses.
  ASSERT_TRUE(rig.startClient(client, hosted.joinCode, "dtls", [](JoinAllocation& joined) { joined.key[0] ^= 1; }));
  ASSERT_TRUE(rig.stepUntil([&] { return !client.manager->IsListening(); }));
  // No "connected" in between: the client went from started to stopped without entering the
  // session.
  EXPECT_EQ(client.events, (Events{"client started", "client stopped"}));
  // At least one more, since a client may send its bind several times before it gives up.
  EXPECT_GE(rig.server->relay().stats().droppedUnauthenticated, refusedBefore + 1);
  EXPECT_EQ(host.manager->ConnectedClientsIds(), std::vector<uint64_t>{0});

  Peer& other = rig.addPeer();
  Allocation allocation = rig.await(other.relay().CreateAllocation(2));
  // The same for a host, with a bit in another byte of the key, on an allocation that is otherwise
  // good.
  allocation.key[5] ^= 0x40;
  SetRelayServerData(*other.transport, allocation, "dtls");
  other.transport->settings.timeoutMs = 200;
  // StartHost succeeds although the bind is bound to be refused. The failure comes later, while
  // stepping, and shows as the host no longer listening and as an error in its log.
  ASSERT_TRUE(other.manager->StartHost()) << "the start does not wait for the relay";
  ASSERT_TRUE(rig.stepUntil([&] { return !other.manager->IsListening(); })) << "the refusal ends the host";
  EXPECT_TRUE(other.log->contains("StartHost: failed, the relay did not accept", LogLevel::Error));
}

TEST_F(RelaySessionTest, TheHostLeavingEndsTheAllocationSoTheJoinCodeProbeFails) {
  Peer& host = rig.addPeer();
  Peer& first = rig.addPeer();
  Peer& second = rig.addPeer();
  const auto hosted = rig.startHost(host, "dtls");
  ASSERT_TRUE(rig.startClient(first, hosted.joinCode, "dtls"));
  ASSERT_TRUE(rig.startClient(second, hosted.joinCode, "dtls"));
  ASSERT_TRUE(rig.allConnected());
  // Asking again while the host is there returns the same code, which makes the later failure of
  // the same call meaningful.
  EXPECT_EQ(rig.await(host.relay().GetJoinCode(hosted.allocation.allocationId)), hosted.joinCode);

  host.manager->Shutdown();
  // Waits for the relay's side as well as the clients', because the probes below need the
  // allocation to be gone already.
  ASSERT_TRUE(rig.stepUntil([&] {
    return !first.manager->IsListening() && !second.manager->IsListening() && rig.server->relayAllocations() == 0;
  }));
  // Only the last two events are compared. Each client has at least two by now, having started and
  // connected, so stepping back two from the end is valid.
  EXPECT_EQ(Events(first.events.end() - 2, first.events.end()), (Events{"disconnected 1", "client stopped"}));
  EXPECT_EQ(Events(second.events.end() - 2, second.events.end()), (Events{"disconnected 2", "client stopped"}));

  // Shutting down the manager leaves the peer's services usable, so the former host can still ask.
  // By allocation id the answer is AllocationNotFound, by join code it is JoinCodeNotFound.
  const auto probe = rig.failure<RelayServiceException>(host.relay().GetJoinCode(hosted.allocation.allocationId));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->reason(), ServicesErrorReason::AllocationNotFound);
  EXPECT_STRNE(probe->what(), "");
  const auto join = rig.failure<RelayServiceException>(first.relay().JoinAllocation(hosted.joinCode));
  ASSERT_TRUE(join);
  EXPECT_EQ(join->reason(), ServicesErrorReason::JoinCodeNotFound);
}

// Builds its own rig instead of using the fixture, because the shorter timeout has to be in the
// server's settings when the rig is constructed.
TEST(RelayExpiryTest, AnAllocationWhoseHostNeverBindsExpiresAfterTheUnboundTimeout) {
  services::ServerSettings settings = RelayServerSettings();
  settings.relay.unboundTimeout = std::chrono::seconds(5);
  RelayTestRig rig(settings);
  Peer& host = rig.addPeer();
  const Allocation allocation = rig.await(host.relay().CreateAllocation(3));
  const std::string code = rig.await(host.relay().GetJoinCode(allocation.allocationId));

  // One millisecond short of the 5 s. The request made here must not extend the allocation's life,
  // or the next step would not end it.
  rig.clock.advance(std::chrono::milliseconds(4999));
  EXPECT_EQ(rig.await(host.relay().GetJoinCode(allocation.allocationId)), code) << "stable while it lives";
  // 4999 + 1 = 5000 ms: the allocation is gone at exactly the timeout, not just after it.
  rig.clock.advance(std::chrono::milliseconds(1));
  const auto probe = rig.failure<RelayServiceException>(host.relay().GetJoinCode(allocation.allocationId));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->reason(), ServicesErrorReason::AllocationNotFound);
  const auto join = rig.failure<RelayServiceException>(host.relay().JoinAllocation(code));
  ASSERT_TRUE(join);
  EXPECT_EQ(join->reason(), ServicesErrorReason::JoinCodeNotFound);

  // Too late to bind it now.
  SetRelayServerData(*host.transport, allocation, "dtls");
  host.transport->settings.timeoutMs = 200;
  // The allocation data is still well formed, so the start itself succeeds; the refusal is found
  // only while stepping.
  ASSERT_TRUE(host.manager->StartHost());
  ASSERT_TRUE(rig.stepUntil([&] { return !host.manager->IsListening(); }));
  EXPECT_TRUE(host.log->contains("StartHost: failed, the relay did not accept", LogLevel::Error));
}

TEST_F(RelaySessionTest, RelayDataIsRefusedForAnUnknownConnectionTypeOrAMissingEndpoint) {
  // Made by hand and not known to any server. That is enough because only the check of the data is
  // tested: nothing is started or sent.
  Allocation allocation;
  allocation.allocationId = std::string(32, 'a');
  allocation.connectionData.assign(16, 1);
  allocation.key.assign(32, 2);
  allocation.serverEndpoints = {{"udp", "127.0.0.1", 9, false}};
  Peer& peer = rig.addPeer();
  // Returns Unknown when nothing was thrown, so Unknown stands for "accepted" in the checks below.
  const auto reasonOf = [&](const Allocation& a, const std::string& type) {
    try {
      SetRelayServerData(*peer.transport, a, type);
    } catch (const RelayServiceException& e) {
      return e.reason();
    }
    return ServicesErrorReason::Unknown;
  };
  EXPECT_EQ(reasonOf(allocation, "wss"), ServicesErrorReason::InvalidArgument);
  EXPECT_EQ(reasonOf(allocation, "dtls"), ServicesErrorReason::InvalidArgument) << "no dtls endpoint";
  // Half of the 32-byte key, with a type that has an endpoint, so the key's length is the only
  // thing left to refuse.
  Allocation shortKey = allocation;
  shortKey.key.resize(16);
  EXPECT_EQ(reasonOf(shortKey, "udp"), ServicesErrorReason::InvalidArgument);
  // The unchanged allocation passes, which shows that each refusal above came from the one thing
  // that was different.
  EXPECT_EQ(reasonOf(allocation, "udp"), ServicesErrorReason::Unknown) << "accepted";
}

}  // namespace
