/*
 * Checks the relay's datagram format and the protection of one hop, with no socket involved. Each
 * test builds datagrams with RelayWire, parses them, then alters bytes or keys and looks at what
 * is refused. Two stages are kept apart: parse takes no key and judges form alone, while
 * bindIsAuthentic, bindAckIsAuthentic and RelayHop::admit judge origin. A RelayHop also remembers
 * what it has admitted, so the order of admit calls matters.
 */
#include "engine/relay/RelayWire.h"

#include "engine/relay/RelayHop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    // Must follow the filling of `key`, from which it is derived. The tests seal with bindKey and
    // use `key` itself just as an example of a wrong key.
    bindKey = RelayKeys::derive(key, KeyPurpose::Bind);
  }
};

TEST_F(RelayWireTest, ABindCarriesItsSlotAndProvesTheKey) {
  // The two numbers consist of sixteen different bytes, so a lost or misplaced byte, or the
  // counter and session exchanged, shows up in the comparisons below.
  const auto bytes = RelayWire::bind(allocation, connection, 0x0102030405060708, 0x1112131415161718, bindKey,
                                     Aead::ChaCha20Poly1305);
  const auto bind = RelayWire::parse(bytes);
  ASSERT_TRUE(bind);
  EXPECT_EQ(bind->hopCipher, Aead::ChaCha20Poly1305);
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
  // A change at these places leaves the form intact, so parse still succeeds and the refusal has
  // to come from the MAC. Bytes 0 and 1, version and type, are left out because parse itself
  // judges them; byte 50 has its own case below.
  for (size_t at : {size_t{2}, size_t{20}, size_t{40}, size_t{49}, bytes.size() - 1}) {
    auto tampered = bytes;
    tampered[at] ^= 0x01;
    const auto parsed = RelayWire::parse(tampered);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(RelayWire::bindIsAuthentic(*parsed, bindKey)) << "byte " << at;
  }
  auto otherCipher = bytes;
  // Byte 50 is the hop cipher. It is set to the other known cipher, since parse would already
  // refuse an unknown value and the MAC would not be tested.
  otherCipher[50] = static_cast<uint8_t>(Aead::Aes256Gcm);
  const auto downgraded = RelayWire::parse(otherCipher);
  ASSERT_TRUE(downgraded);
  EXPECT_FALSE(RelayWire::bindIsAuthentic(*downgraded, bindKey)) << "the offered hop cipher is under the MAC";
}

TEST_F(RelayWireTest, ABindAckIsAuthenticOnlyForTheSlotItAnswers) {
  const auto bytes = RelayWire::bindAck(7, 99, allocation, connection, bindKey, Aead::Aes256Gcm);
  const auto ack = RelayWire::parse(bytes);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->hopCipher, Aead::Aes256Gcm);
  EXPECT_EQ(ack->peer, 7u);
  EXPECT_EQ(ack->counter, 99u);
  EXPECT_TRUE(RelayWire::bindAckIsAuthentic(*ack, allocation, connection, bindKey));
  ConnectionData another = connection;
  // The receiver supplies the allocation and connection it expects, so one bit changed on its own
  // side must fail too, although the datagram is untouched.
  another[0] ^= 1;
  EXPECT_FALSE(RelayWire::bindAckIsAuthentic(*ack, allocation, another, bindKey));
  auto otherCipher = bytes;
  // In an ack the hop cipher is at byte 14, not at byte 50 as in a bind.
  otherCipher[14] = static_cast<uint8_t>(Aead::ChaCha20Poly1305);
  const auto changed = RelayWire::parse(otherCipher);
  ASSERT_TRUE(changed);
  EXPECT_FALSE(RelayWire::bindAckIsAuthentic(*changed, allocation, connection, bindKey))
      << "the chosen hop cipher is under the MAC";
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

  // The datagram is rewritten where it lies, and the returned length says how much of it now
  // counts, so the second parse gets just that prefix. The peer field changes its meaning: 3 was
  // the destination, 0x0A0B0C0D is the source.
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
  for (const Aead cipher : {Aead::Aes256Gcm, Aead::ChaCha20Poly1305}) {
    SCOPED_TRACE(static_cast<int>(cipher));
    const Aead otherCipher = cipher == Aead::Aes256Gcm ? Aead::ChaCha20Poly1305 : Aead::Aes256Gcm;
    // `peer` and `relay` are the matching ends of binding 5. Each of the other hops differs from
    // `peer` in one respect: binding 6, the relay's side, the other cipher, or another slot's key.
    // A refusal can therefore be put down to that one difference.
    RelayHop peer(bindKey, 5, HopSide::Peer, cipher);
    RelayHop relay(bindKey, 5, HopSide::Relay, cipher);
    RelayHop otherBinding(bindKey, 6, HopSide::Peer, cipher);
    RelayHop relayItself(bindKey, 5, HopSide::Relay, cipher);
    RelayHop underOtherCipher(bindKey, 5, HopSide::Peer, otherCipher);
    Key otherKey{};
    RelayKeys::random(otherKey);
    RelayHop otherSlot(RelayKeys::derive(otherKey, KeyPurpose::Bind), 5, HopSide::Peer, cipher);

    // Made before the data but admitted after it below, which is what makes it late but new.
    const auto leave = RelayWire::signal(RelayMessage::Leave, peer);
    std::vector<uint8_t> data;
    RelayWire::data(0, std::vector<uint8_t>{1, 2, 3}, peer, data);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> refused = {
        {"another binding of the slot", RelayWire::signal(RelayMessage::Leave, otherBinding)},
        {"another slot", RelayWire::signal(RelayMessage::Leave, otherSlot)},
        {"the relay's own direction, reflected", RelayWire::signal(RelayMessage::Leave, relayItself)},
        {"the other hop cipher", RelayWire::signal(RelayMessage::Leave, underOtherCipher)},
    };
    for (size_t at = 0; at < data.size(); ++at) {
      auto changed = data;
      changed[at] ^= 0x01;
      refused.emplace_back("data byte " + std::to_string(at) + " changed", changed);
    }
    for (const auto& [name, bytes] : refused) {
      const auto parsed = RelayWire::parse(bytes);
      // Some of the changed bytes, such as the version, already stop parse; the rest must be
      // stopped by admit. Either refusal will do.
      if (parsed) {
        EXPECT_FALSE(relay.admit(*parsed)) << name;
      }
    }
    const auto parsedData = RelayWire::parse(data);
    const auto parsedLeave = RelayWire::parse(leave);
    // Comes after all the refused copies on purpose: altered versions of this very datagram were
    // turned away, and that must not have used up its place, or the genuine one would now look
    // like a replay.
    EXPECT_TRUE(relay.admit(*parsedData));
    EXPECT_TRUE(relay.admit(*parsedLeave)) << "late but new";
    EXPECT_FALSE(relay.admit(*parsedLeave)) << "a replay";
    EXPECT_FALSE(RelayHop().admit(*parsedData)) << "no binding yet";
    const auto ackBytes = RelayWire::bindAck(1, 5, allocation, connection, bindKey);
    const auto ack = RelayWire::parse(ackBytes);
    ASSERT_TRUE(ack);
    EXPECT_FALSE(relay.admit(*ack)) << "a datagram without a trailer";
  }
}

TEST_F(RelayWireTest, MalformedDatagramsAreRefused) {
  RelayHop hop(bindKey, 1);
  const auto bind = RelayWire::bind(allocation, connection, 1, 1, bindKey);
  const auto ping = RelayWire::signal(RelayMessage::Ping, hop);
  const auto kick = RelayWire::peerSignal(RelayMessage::Kick, 2, hop);
  // Changes the type without renewing the trailer. That is enough here, because parse checks no
  // keys and must refuse on form alone.
  const auto withType = [](std::vector<uint8_t> bytes, RelayMessage type) {
    bytes[1] = static_cast<uint8_t>(type);
    return bytes;
  };
  // Most entries take a valid datagram and break one thing. A ping relabelled as Data has a
  // trailer but no peer number, while a kick relabelled as Ping has a peer number too many.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"header only half", {kWireVersion}},
      {"the first version", [&] { auto b = ping; b[0] = 1; return b; }()},
      {"the previous version", [&] { auto b = bind; b[0] = 2; return b; }()},
      {"an unknown hop cipher", [&] { auto b = bind; b[50] = 9; return b; }()},
      {"unknown type", {kWireVersion, 0x40}},
      {"bind cut short", std::vector<uint8_t>(bind.begin(), bind.end() - 1)},
      {"data without its peer", withType(ping, RelayMessage::Data)},
      {"deliver without its peer", {kWireVersion, static_cast<uint8_t>(RelayMessage::Deliver), 0, 0, 0}},
      {"ping without its trailer", {kWireVersion, static_cast<uint8_t>(RelayMessage::Ping)}},
      {"ping with a body", withType(kick, RelayMessage::Ping)},
      {"kick without its peer", withType(ping, RelayMessage::Kick)},
      {"larger than any datagram", [] {
         // One byte over the limit, with a valid version and type, so that the size is what gets
         // it refused.
         std::vector<uint8_t> big(kMaxDatagramBytes + 1);
         big[0] = kWireVersion;
         big[1] = static_cast<uint8_t>(RelayMessage::Data);
         return big;
       }()},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(RelayWire::parse(bytes)) << name;
  const auto leave = RelayWire::signal(RelayMessage::Leave, hop);
  const auto peerLeft = RelayWire::peerSignal(RelayMessage::PeerLeft, 4, hop);
  // The counterpart to the list: intact datagrams, one with a peer number and one without, do
  // parse.
  EXPECT_TRUE(RelayWire::parse(leave));
  EXPECT_TRUE(RelayWire::parse(peerLeft));
}

}  // namespace
