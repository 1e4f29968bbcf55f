/*
 * Tests the end-to-end session between a host and one client, with both ends in memory and no
 * relay. SecureSession::client makes a Hello, SecureSession::host checks it and makes a Welcome,
 * and acceptWelcome completes the client; from then on seal and open carry records both ways. The
 * tests change one thing at a time, such as a key, a mode or a byte, and expect a refusal. A
 * session remembers which records it has opened, so the order of open calls within a test matters.
 */
#include "engine/relay/SecureSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using namespace engine::relay;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Finds `needle` only as one unbroken run of bytes, which is how the tests tell whether the frames
// can be read off the wire.
bool contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

struct SecureSessionTest : ::testing::Test {
  LinkContext context;
  const std::vector<uint8_t> frames = bytesOf("frames for the other side");

  void SetUp() override {
    Key key{};
    RelayKeys::random(key);
    RelayKeys::random(context.allocation);
    RelayKeys::random(context.hostConnection);
    // Only the derived key goes into the context; the random key it comes from is dropped. Both
    // ends get copies of this context unless a test changes one of them.
    context.handshakeKey = RelayKeys::derive(key, KeyPurpose::Handshake);
    // Any slot but 0 would do: index 0 stands for the host, whose slot key is the allocation key
    // itself.
    context.clientIndex = 3;
  }

  struct Pair {
    SecureSession client;
    SecureSession host;
  };
  // Follows the one possible order: a host session is made from a Hello, and the client is
  // established only after it accepts that host's Welcome. Each call gives fresh keys, even for
  // the same context.
  Pair handshake(const LinkContext& c) {
    SecureSession client = SecureSession::client(c);
    auto host = SecureSession::host(c, client.hello());
    EXPECT_TRUE(host);
    EXPECT_TRUE(client.acceptWelcome(host->welcome()));
    return {std::move(client), std::move(*host)};
  }
  // Every call moves the counter of `from` on, so sealing the same bytes twice gives two different
  // records.
  std::vector<uint8_t> sealed(SecureSession& from, const std::vector<uint8_t>& what) {
    std::vector<uint8_t> out;
    from.seal(what, out);
    return out;
  }
};

TEST_F(SecureSessionTest, AHandshakeGivesBothSidesKeysAndTheWireSeesOnlyCiphertext) {
  Pair p = handshake(context);
  EXPECT_TRUE(p.client.established());
  EXPECT_TRUE(p.host.established());

  std::vector<uint8_t> opened;
  const auto up = sealed(p.client, frames);
  EXPECT_FALSE(contains(up, frames));
  ASSERT_TRUE(p.host.open(up, opened));
  EXPECT_EQ(opened, frames);

  const auto down = sealed(p.host, frames);
  ASSERT_TRUE(p.client.open(down, opened));
  EXPECT_EQ(opened, frames);
  // Bytes 0 to 8 are the kind and the counter. Without them, what is compared is the ciphertext
  // and tag of each side's first record, so a mere difference in the header cannot satisfy the
  // check.
  EXPECT_NE(std::vector<uint8_t>(up.begin() + 9, up.end()), std::vector<uint8_t>(down.begin() + 9, down.end()))
      << "each direction has its own key";
  EXPECT_NE(sealed(p.client, frames), up) << "the nonce moves on with every datagram";
  EXPECT_EQ(up.size(), frames.size() + SecureSession::kOverheadBytes);
}

TEST_F(SecureSessionTest, TamperedReplayedOrForeignPayloadsDoNotOpen) {
  Pair p = handshake(context);
  Pair other = handshake(context);
  const auto payload = sealed(p.client, frames);
  // A record is one kind byte, an eight-byte counter, the ciphertext and the tag. Byte 8 is thus
  // the end of the counter and byte 12 the fourth byte of ciphertext; cutting to 12 bytes leaves
  // the header and three bytes, too few for a tag.
  const std::vector<std::pair<const char*, std::function<void(std::vector<uint8_t>&)>>> cases = {
      {"a ciphertext byte", [](auto& b) { b[12] ^= 0x01; }},
      {"a tag byte", [](auto& b) { b.back() ^= 0x80; }},
      {"the counter", [](auto& b) { b[8] ^= 0x01; }},
      {"the kind", [](auto& b) { b[0] = static_cast<uint8_t>(PayloadKind::Plain); }},
      {"cut short", [](auto& b) { b.resize(12); }},
  };
  std::vector<uint8_t> opened;
  for (const auto& [name, change] : cases) {
    auto tampered = payload;
    change(tampered);
    EXPECT_FALSE(p.host.open(tampered, opened)) << name;
  }
  EXPECT_FALSE(other.host.open(payload, opened)) << "another handshake's keys";

  // Sealed after `payload` but opened before it, so `payload` arrives with a lower counter than
  // one already seen. It must still open, once. This also shows that the refused copies above did
  // not use up its counter.
  const auto second = sealed(p.client, frames);
  ASSERT_TRUE(p.host.open(second, opened));
  EXPECT_TRUE(p.host.open(payload, opened)) << "late but new";
  EXPECT_FALSE(p.host.open(payload, opened)) << "a replay";
  EXPECT_FALSE(p.host.open(second, opened)) << "a replay";
}

TEST_F(SecureSessionTest, TheHostAnswersOnlyAHelloMadeWithTheAllocationKeyForItself) {
  const std::vector<std::pair<const char*, std::function<void(LinkContext&)>>> cases = {
      {"another key", [](LinkContext& c) { c.handshakeKey[0] ^= 1; }},
      {"another allocation", [](LinkContext& c) { c.allocation[0] ^= 1; }},
      {"another slot", [](LinkContext& c) { c.clientIndex = 4; }},
      {"another host", [](LinkContext& c) { c.hostConnection[0] ^= 1; }},
      {"the other mode", [](LinkContext& c) { c.mode = LinkMode::Udp; }},
  };
  const SecureSession client = SecureSession::client(context);
  // The control: this Hello is accepted under the unchanged context, so each refusal in the loop
  // comes from the one field that was changed on the host's side.
  ASSERT_TRUE(SecureSession::host(context, client.hello()));
  for (const auto& [name, change] : cases) {
    LinkContext host = context;
    change(host);
    EXPECT_FALSE(SecureSession::host(host, client.hello())) << name;
  }
  auto cut = client.hello();
  cut.pop_back();
  EXPECT_FALSE(SecureSession::host(context, cut));
}

TEST_F(SecureSessionTest, TheClientTakesOnlyTheWelcomeToItsOwnHello) {
  SecureSession client = SecureSession::client(context);
  // Shares the whole context with `client`, key included, and differs just in its own Hello. The
  // refusal below therefore shows that a Welcome is tied to one Hello, not merely to the key.
  const SecureSession stranger = SecureSession::client(context);
  auto forHim = SecureSession::host(context, stranger.hello());
  EXPECT_FALSE(client.acceptWelcome(forHim->welcome()));

  auto mine = SecureSession::host(context, client.hello());
  auto forged = mine->welcome();
  forged[40] ^= 1;  // the host's key, which only the MAC vouches for
  EXPECT_FALSE(client.acceptWelcome(forged));
  EXPECT_FALSE(client.established());
  // The two refused Welcomes have not spoiled the client: it still accepts the right one. After
  // that even the same Welcome is refused.
  ASSERT_TRUE(client.acceptWelcome(mine->welcome()));
  EXPECT_TRUE(mine->answered(client.hello()));
  EXPECT_FALSE(client.acceptWelcome(mine->welcome())) << "only once";
}

TEST_F(SecureSessionTest, UdpModeSendsFramesInTheClearButAuthenticated) {
  LinkContext plain = context;
  plain.mode = LinkMode::Udp;
  Pair p = handshake(plain);
  const auto payload = sealed(p.client, frames);
  // The frames are readable in this mode, yet the record has the same overhead as an encrypted
  // one, because it still carries a counter and a tag.
  EXPECT_TRUE(contains(payload, frames));
  EXPECT_EQ(payload.size(), frames.size() + SecureSession::kOverheadBytes);
  std::vector<uint8_t> opened;

  auto forged = payload;
  forged[12] ^= 0x01;  // a frame byte
  EXPECT_FALSE(p.host.open(forged, opened)) << "changed in transit";
  Pair other = handshake(plain);
  EXPECT_FALSE(other.host.open(payload, opened)) << "another handshake's keys";
  Pair secure = handshake(context);
  // `secure` uses the unchanged context, whose mode is not Udp, so its records must not open in a
  // Udp session.
  EXPECT_FALSE(p.host.open(sealed(secure.client, frames), opened)) << "the other mode";

  ASSERT_TRUE(p.host.open(payload, opened));
  EXPECT_EQ(opened, frames);
  EXPECT_FALSE(p.host.open(payload, opened)) << "a replay";
  ASSERT_TRUE(p.client.open(sealed(p.host, frames), opened));
}

// Both record ciphers, as each end's preference picks them.
TEST_F(SecureSessionTest, TheRecordCipherIsAesGcmOnlyWhenBothEndsPreferIt) {
  const struct {
    Aead client;
    Aead host;
    Aead agreed;
  } cases[] = {
      {Aead::Aes256Gcm, Aead::Aes256Gcm, Aead::Aes256Gcm},
      {Aead::Aes256Gcm, Aead::ChaCha20Poly1305, Aead::ChaCha20Poly1305},
      {Aead::ChaCha20Poly1305, Aead::Aes256Gcm, Aead::ChaCha20Poly1305},
      {Aead::ChaCha20Poly1305, Aead::ChaCha20Poly1305, Aead::ChaCha20Poly1305},
  };
  // Each end gets its own preference while the rest of the context stays equal. Unlike a different
  // mode, a different preference does not break the handshake; for example, Aes256Gcm against
  // ChaCha20Poly1305 settles on ChaCha20Poly1305 at both ends.
  for (const auto& c : cases) {
    LinkContext clientSide = context;
    clientSide.cipher = c.client;
    LinkContext hostSide = context;
    hostSide.cipher = c.host;
    SecureSession client = SecureSession::client(clientSide);
    auto host = SecureSession::host(hostSide, client.hello());
    ASSERT_TRUE(host);
    ASSERT_TRUE(client.acceptWelcome(host->welcome()));
    EXPECT_EQ(client.recordCipher(), c.agreed);
    EXPECT_EQ(host->recordCipher(), c.agreed);
    std::vector<uint8_t> opened;
    ASSERT_TRUE(host->open(sealed(client, frames), opened));
    EXPECT_EQ(opened, frames);
    ASSERT_TRUE(client.open(sealed(*host, frames), opened));
    EXPECT_EQ(opened, frames);
  }
}

// Every record under either cipher: a change to any one byte, a replay, the
// other direction's record, and a record of the earlier version are refused.
TEST_F(SecureSessionTest, AnyChangedByteReplayReflectionOrEarlierVersionIsRefused) {
  for (const Aead cipher : {Aead::Aes256Gcm, Aead::ChaCha20Poly1305}) {
    LinkContext c = context;
    c.cipher = cipher;
    Pair p = handshake(c);
    ASSERT_EQ(p.client.recordCipher(), cipher);
    const auto record = sealed(p.client, frames);
    std::vector<uint8_t> opened;
    // Flips the lowest and then the highest bit of every byte: kind, counter, ciphertext and tag.
    // `opened` starts empty and no open has succeeded yet, so the check for emptiness really is
    // about the refused records.
    for (size_t at = 0; at < record.size(); ++at) {
      for (const uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}}) {
        auto tampered = record;
        tampered[at] ^= flip;
        EXPECT_FALSE(p.host.open(tampered, opened)) << "byte " << at;
        EXPECT_TRUE(opened.empty()) << "nothing of a refused record is handed on";
      }
    }
    EXPECT_FALSE(p.client.open(record, opened)) << "the client's own record reflected back to it";
    // Offered first to the host that made it and only later to the client, where it must still
    // open.
    const auto fromHost = sealed(p.host, frames);
    EXPECT_FALSE(p.host.open(fromHost, opened)) << "the host's own record reflected back to it";

    auto earlier = record;
    earlier[0] = 0x13;  // the first version's Sealed
    // The first byte decides both answers: the record is recognised as another version's, yet it
    // has no kind in this one. A caller can thus tell an outdated partner from garbage, while open
    // refuses it all the same.
    EXPECT_TRUE(SecureSession::ofOtherVersion(earlier));
    EXPECT_FALSE(SecureSession::kindOf(earlier));
    EXPECT_FALSE(p.host.open(earlier, opened));

    ASSERT_TRUE(p.host.open(record, opened));
    EXPECT_FALSE(p.host.open(record, opened)) << "a replay";
    ASSERT_TRUE(p.client.open(fromHost, opened));
    EXPECT_FALSE(SecureSession::ofOtherVersion(record));
  }
  auto earlierHello = SecureSession::client(context).hello();
  // The same holds at the start of a session: such a Hello is recognised as another version's and
  // gets no host session.
  earlierHello[0] = 0x10;
  EXPECT_TRUE(SecureSession::ofOtherVersion(earlierHello));
  EXPECT_FALSE(SecureSession::host(context, earlierHello));
}

// A long exchange both ways: every record is sealed under a nonce never used
// before, and each opens once, in order, and never again.
TEST_F(SecureSessionTest, NoNonceRepeatsOverALongRunInEitherDirection) {
  Pair p = handshake(context);
  std::set<std::vector<uint8_t>> nonces;  // direction | counter, as on the wire
  std::vector<uint8_t> opened;
  constexpr int kRecords = 20000;
  for (int i = 0; i < kRecords; ++i) {
    for (const bool up : {true, false}) {
      SecureSession& from = up ? p.client : p.host;
      SecureSession& to = up ? p.host : p.client;
      const auto record = sealed(from, frames);
      // Each direction has its own key, so the same counter in both is no repetition. The leading
      // 0 or 1 keeps the two apart in the set, which ends with 2 x 20000 = 40000 entries.
      std::vector<uint8_t> nonce{static_cast<uint8_t>(up ? 0 : 1)};
      nonce.insert(nonce.end(), record.begin() + 1, record.begin() + 9);
      EXPECT_TRUE(nonces.insert(nonce).second) << "record " << i;
      // The record is opened at once and then offered again, so every one of them is tested as a
      // replay while it is the newest.
      ASSERT_TRUE(to.open(record, opened)) << "record " << i;
      ASSERT_FALSE(to.open(record, opened)) << "record " << i << " a second time";
    }
  }
  EXPECT_EQ(nonces.size(), 2u * kRecords);
}

// The keys as the relay hands them out: the host holds the allocation key,
// each client only its own slot's key.
TEST_F(SecureSessionTest, NoClientCanPassForTheHostOrForAnotherClient) {
  Key allocationKey{};
  RelayKeys::random(allocationKey);
  // Two steps: the allocation key and the index give the slot key, and that gives the handshake
  // key. Whoever holds the allocation key can do this for any index; a client has just the result
  // of the first step for its own.
  const auto handshakeKeyOf = [&](uint32_t index) {
    return RelayKeys::derive(RelayKeys::slotKey(allocationKey, index), KeyPurpose::Handshake);
  };
  for (const LinkMode mode : {LinkMode::Dtls, LinkMode::Udp}) {
    LinkContext victim = context;  // client 1, as the host sees it
    victim.mode = mode;
    victim.clientIndex = 1;
    victim.handshakeKey = handshakeKeyOf(1);
    // Copied from `victim`, so the index stays 1 and the key is the sole difference.
    LinkContext intruder = victim;  // client 2 with its own key, claiming slot 1
    intruder.handshakeKey = handshakeKeyOf(2);

    // A Hello made with client 2's key is not client 1's ...
    EXPECT_FALSE(SecureSession::host(victim, SecureSession::client(intruder).hello()));
    // ... and client 2, seeing client 1's Hello, cannot answer it as the
    // host: a Welcome signed with client 2's key is refused.
    SecureSession client = SecureSession::client(victim);
    EXPECT_FALSE(SecureSession::host(intruder, client.hello())) << "the Hello does not verify under client 2's key";
    auto realHost = SecureSession::host(victim, client.hello());
    ASSERT_TRUE(realHost);
    // Takes the real Welcome without its MAC, so everything in the forgery except the MAC is
    // genuine.
    std::vector<uint8_t> forged(realHost->welcome().begin(), realHost->welcome().end() - kMacBytes);
    // The MAC of a Welcome covers the Hello followed by the Welcome's body. The forged MAC is
    // computed over those same bytes, so the refusal comes from the key and not from a wrong input
    // or length.
    std::vector<uint8_t> signedPart = client.hello();
    signedPart.insert(signedPart.end(), forged.begin(), forged.end());
    const Mac intruderMac = RelayKeys::mac(intruder.handshakeKey, signedPart);
    forged.insert(forged.end(), intruderMac.begin(), intruderMac.end());
    EXPECT_FALSE(client.acceptWelcome(forged));

    // The host derives client 1's key and completes the handshake.
    EXPECT_TRUE(client.acceptWelcome(realHost->welcome()));
  }
  EXPECT_EQ(RelayKeys::slotKey(allocationKey, 0), allocationKey) << "the host's slot key is the allocation key";
  EXPECT_NE(RelayKeys::slotKey(allocationKey, 1), RelayKeys::slotKey(allocationKey, 2));
}

}  // namespace
