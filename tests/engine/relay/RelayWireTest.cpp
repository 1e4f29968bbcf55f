/*
 * Builds relay datagrams, parses them back and checks what the receiver may believe. Parsing and
 * authentication are separate steps: parse checks the version, type and size, while the bind
 * checks need the bind key. A datagram that parses is therefore not yet proven genuine, and the
 * tampering test relies on that difference.
 */
#include "engine/relay/RelayWire.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine::relay;

namespace {

// Each test gets a new fixture with fresh random ids and keys, so no result depends on particular
// bytes. bindKey is derived from key, and the two must not be interchangeable.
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
  // The counter has eight different bytes, so a value cut to 32 bits or with a byte out of place
  // would not compare equal.
  const auto bytes = RelayWire::bind(allocation, connection, 0x0102030405060708, bindKey);
  const auto bind = RelayWire::parse(bytes);
  ASSERT_TRUE(bind);
  EXPECT_EQ(bind->type, RelayMessage::Bind);
  EXPECT_EQ(bind->allocation, allocation);
  EXPECT_EQ(bind->connection, connection);
  EXPECT_EQ(bind->counter, 0x0102030405060708u);
  EXPECT_TRUE(RelayWire::bindIsAuthentic(*bind, bindKey));

  EXPECT_FALSE(RelayWire::bindIsAuthentic(*bind, key)) << "the allocation key itself is not the bind key";
  Key other{};
  RelayKeys::random(other);
  EXPECT_FALSE(RelayWire::bindIsAuthentic(*bind, RelayKeys::derive(other, KeyPurpose::Bind)));
  // Bytes 0 and 1 are left alone because they hold the version and type, which parse checks
  // itself. From byte 2 on, a flipped bit must still parse and then fail authentication.
  for (size_t at : {size_t{2}, size_t{20}, size_t{40}, bytes.size() - 1}) {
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
  // One flipped bit names another slot, and the ack must fail for it although the key is right.
  another[0] ^= 1;
  EXPECT_FALSE(RelayWire::bindAckIsAuthentic(*ack, allocation, another, bindKey));
}

TEST_F(RelayWireTest, DataTurnsItsDestinationIntoItsSourceInPlace) {
  const std::vector<uint8_t> payload{9, 8, 7};
  std::vector<uint8_t> datagram;
  RelayWire::data(3, payload, datagram);
  // Only the peer field is overwritten: the 3 written by data() gives way to the new number, while
  // type and payload stay as they were.
  RelayWire::setPeer(datagram, 0x0A0B0C0D);
  const auto parsed = RelayWire::parse(datagram);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->type, RelayMessage::Data);
  EXPECT_EQ(parsed->peer, 0x0A0B0C0Du);
  EXPECT_EQ(std::vector<uint8_t>(parsed->payload.begin(), parsed->payload.end()), payload);
}

TEST_F(RelayWireTest, MalformedDatagramsAreRefused) {
  const auto bind = RelayWire::bind(allocation, connection, 1, bindKey);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"header only half", {kWireVersion}},
      {"another version", {2, static_cast<uint8_t>(RelayMessage::Ping)}},
      {"unknown type", {kWireVersion, 0x40}},
      {"bind cut short", std::vector<uint8_t>(bind.begin(), bind.end() - 1)},
      {"data without its peer", {kWireVersion, static_cast<uint8_t>(RelayMessage::Data), 0, 0, 0}},
      {"ping with a body", {kWireVersion, static_cast<uint8_t>(RelayMessage::Ping), 0}},
      {"kick without its peer", {kWireVersion, static_cast<uint8_t>(RelayMessage::Kick), 0, 0}},
      {"larger than any datagram", [] {
         // Version and type are valid here, so the one byte above the limit is the only ground for
         // refusal.
         std::vector<uint8_t> big(kMaxDatagramBytes + 1);
         big[0] = kWireVersion;
         big[1] = static_cast<uint8_t>(RelayMessage::Data);
         return big;
       }()},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(RelayWire::parse(bytes)) << name;
  // Counterparts to the refusals: a signal without a body and one with a peer must both parse.
  const auto leave = RelayWire::signal(RelayMessage::Leave);
  const auto peerLeft = RelayWire::peerSignal(RelayMessage::PeerLeft, 4);
  EXPECT_TRUE(RelayWire::parse(leave));
  EXPECT_TRUE(RelayWire::parse(peerLeft));
}

}  // namespace
