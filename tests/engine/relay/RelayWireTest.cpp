#include "engine/relay/RelayWire.h"

#include "engine/relay/RelayHop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine::relay;

namespace {

struct RelayWireTest : ::testing::Test {
  AllocationId allocation{};
  ConnectionData connection{};
  Key key{};
  Key bindKey{};

  void SetUp() override {
    RelayKeys::random(allocation);
    RelayKeys::random(connection);
    RelayKeys::random(key);
    bindKey = RelayKeys::derive(key, KeyPurpose::Bind);
  }
};

TEST_F(RelayWireTest, ABindCarriesItsSlotAndProvesTheKey) {
  const auto bytes = RelayWire::bind(allocation, connection, 0x0102030405060708, 0x1112131415161718, bindKey);
  const auto bind = RelayWire::parse(bytes);
  ASSERT_TRUE(bind);
  EXPECT_EQ(bind->type, RelayMessage::Bind);
  EXPECT_EQ(bind->allocation, allocation);
  EXPECT_EQ(bind->connection, connection);
  EXPECT_EQ(bind->counter, 0x0102030405060708u);
  EXPECT_EQ(bind->session, 0x1112131415161718u);
  EXPECT_TRUE(RelayWire::bindIsAuthentic(*bind, bindKey));

  EXPECT_FALSE(RelayWire::bindIsAuthentic(*bind, key)) << "the allocation key itself is not the bind key";
  Key other{};
  RelayKeys::random(other);
  EXPECT_FALSE(RelayWire::bindIsAuthentic(*bind, RelayKeys::derive(other, KeyPurpose::Bind)));
  for (size_t at : {size_t{2}, size_t{20}, size_t{40}, size_t{50}, bytes.size() - 1}) {
    auto tampered = bytes;
    tampered[at] ^= 0x01;
    const auto parsed = RelayWire::parse(tampered);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(RelayWire::bindIsAuthentic(*parsed, bindKey)) << "byte " << at;
  }
}

TEST_F(RelayWireTest, ABindAckIsAuthenticOnlyForTheSlotItAnswers) {
  const auto bytes = RelayWire::bindAck(7, 99, allocation, connection, bindKey);
  const auto ack = RelayWire::parse(bytes);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->peer, 7u);
  EXPECT_EQ(ack->counter, 99u);
  EXPECT_TRUE(RelayWire::bindAckIsAuthentic(*ack, allocation, connection, bindKey));
  ConnectionData another = connection;
  another[0] ^= 1;
  EXPECT_FALSE(RelayWire::bindAckIsAuthentic(*ack, allocation, another, bindKey));
}

TEST_F(RelayWireTest, DataBecomesADeliverFromItsSourceInPlace) {
  const std::vector<uint8_t> payload{9, 8, 7};
  RelayHop hop(bindKey, 5);
  std::vector<uint8_t> datagram;
  RelayWire::data(3, payload, hop, datagram);
  const auto sent = RelayWire::parse(datagram);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->type, RelayMessage::Data);
  EXPECT_EQ(sent->peer, 3u);
  EXPECT_EQ(std::vector<uint8_t>(sent->payload.begin(), sent->payload.end()), payload) << "the trailer is not payload";

  const size_t length = RelayWire::toDeliver(datagram, 0x0A0B0C0D);
  const auto delivered = RelayWire::parse(std::span<const uint8_t>(datagram).first(length));
  ASSERT_TRUE(delivered);
  EXPECT_EQ(delivered->type, RelayMessage::Deliver);
  EXPECT_EQ(delivered->peer, 0x0A0B0C0Du);
  EXPECT_EQ(std::vector<uint8_t>(delivered->payload.begin(), delivered->payload.end()), payload);
}

// What a spoofer or a replayer of one binding's datagrams can get past the
// other end of the hop: nothing.
TEST_F(RelayWireTest, TheHopAdmitsOnlyFreshDatagramsOfItsOwnBinding) {
  RelayHop peer(bindKey, 5);
  RelayHop relay(bindKey, 5, HopSide::Relay);
  RelayHop otherBinding(bindKey, 6);
  RelayHop relayItself(bindKey, 5, HopSide::Relay);
  Key otherKey{};
  RelayKeys::random(otherKey);
  RelayHop otherSlot(RelayKeys::derive(otherKey, KeyPurpose::Bind), 5);

  const auto leave = RelayWire::signal(RelayMessage::Leave, peer);
  std::vector<uint8_t> data;
  RelayWire::data(0, std::vector<uint8_t>{1, 2, 3}, peer, data);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> refused = {
      {"another binding of the slot", RelayWire::signal(RelayMessage::Leave, otherBinding)},
      {"another slot", RelayWire::signal(RelayMessage::Leave, otherSlot)},
      {"the relay's own direction, reflected", RelayWire::signal(RelayMessage::Leave, relayItself)},
      {"a payload byte changed", [&] { auto b = data; b[7] ^= 1; return b; }()},
      {"the destination changed", [&] { auto b = data; b[5] ^= 1; return b; }()},
      {"the sequence changed", [&] { auto b = leave; b[3] ^= 1; return b; }()},
      {"the tag changed", [&] { auto b = leave; b.back() ^= 1; return b; }()},
  };
  for (const auto& [name, bytes] : refused) {
    const auto parsed = RelayWire::parse(bytes);
    ASSERT_TRUE(parsed) << name;
    EXPECT_FALSE(relay.admit(*parsed)) << name;
  }
  const auto parsedData = RelayWire::parse(data);
  const auto parsedLeave = RelayWire::parse(leave);
  EXPECT_TRUE(relay.admit(*parsedData));
  EXPECT_TRUE(relay.admit(*parsedLeave)) << "late but new";
  EXPECT_FALSE(relay.admit(*parsedLeave)) << "a replay";
  EXPECT_FALSE(RelayHop().admit(*parsedData)) << "no binding yet";
  const auto ackBytes = RelayWire::bindAck(1, 5, allocation, connection, bindKey);
  const auto ack = RelayWire::parse(ackBytes);
  ASSERT_TRUE(ack);
  EXPECT_FALSE(relay.admit(*ack)) << "a datagram without a trailer";
}

TEST_F(RelayWireTest, MalformedDatagramsAreRefused) {
  RelayHop hop(bindKey, 1);
  const auto bind = RelayWire::bind(allocation, connection, 1, 1, bindKey);
  const auto ping = RelayWire::signal(RelayMessage::Ping, hop);
  const auto kick = RelayWire::peerSignal(RelayMessage::Kick, 2, hop);
  const auto withType = [](std::vector<uint8_t> bytes, RelayMessage type) {
    bytes[1] = static_cast<uint8_t>(type);
    return bytes;
  };
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"header only half", {kWireVersion}},
      {"the first version", [&] { auto b = ping; b[0] = 1; return b; }()},
      {"unknown type", {kWireVersion, 0x40}},
      {"bind cut short", std::vector<uint8_t>(bind.begin(), bind.end() - 1)},
      {"data without its peer", withType(ping, RelayMessage::Data)},
      {"deliver without its peer", {kWireVersion, static_cast<uint8_t>(RelayMessage::Deliver), 0, 0, 0}},
      {"ping without its trailer", {kWireVersion, static_cast<uint8_t>(RelayMessage::Ping)}},
      {"ping with a body", withType(kick, RelayMessage::Ping)},
      {"kick without its peer", withType(ping, RelayMessage::Kick)},
      {"larger than any datagram", [] {
         std::vector<uint8_t> big(kMaxDatagramBytes + 1);
         big[0] = kWireVersion;
         big[1] = static_cast<uint8_t>(RelayMessage::Data);
         return big;
       }()},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(RelayWire::parse(bytes)) << name;
  const auto leave = RelayWire::signal(RelayMessage::Leave, hop);
  const auto peerLeft = RelayWire::peerSignal(RelayMessage::PeerLeft, 4, hop);
  EXPECT_TRUE(RelayWire::parse(leave));
  EXPECT_TRUE(RelayWire::parse(peerLeft));
}

}  // namespace
