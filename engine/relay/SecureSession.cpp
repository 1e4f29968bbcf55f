/*
 * Runs the handshake between host and client, then protects their records. The host is established
 * as soon as it has checked a Hello and built its Welcome, the client only when acceptWelcome
 * succeeds. Both ends go through deriveKeys, which hashes the stored Hello and Welcome into the
 * keys, so both must be complete, MACs included, before it runs. After that seal numbers outgoing
 * records and open checks number and tag; the link mode decides whether records are only tagged or
 * also encrypted.
 */
#include "engine/relay/SecureSession.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"

namespace engine::relay {

namespace {

constexpr size_t kNonceBytes = 16;
constexpr size_t kPublicBytes = crypto_kx_PUBLICKEYBYTES;
// Kind, mode and record cipher open both handshake messages.
constexpr size_t kHandshakeHeadBytes = 3;
constexpr size_t kHelloNonceAt = kHandshakeHeadBytes + kIdBytes;
constexpr size_t kHelloKeyAt = kHelloNonceAt + kNonceBytes;
constexpr size_t kWelcomeKeyAt = kHandshakeHeadBytes + kNonceBytes;
// 3 + 16 + 16 + 32 + 32 = 99 bytes, with the nonce at 19 and the key at 35. A Welcome has no
// connection data, so its key is at 19 and its length is 83.
constexpr size_t kHelloBytes = kHelloKeyAt + kPublicBytes + kMacBytes;
constexpr size_t kWelcomeBytes = kWelcomeKeyAt + kPublicBytes + kMacBytes;
constexpr size_t kProtectedHeaderBytes = 1 + 8;
constexpr size_t kAeadBytes = RecordAead::kTagBytes;
static_assert(SecureSession::kOverheadBytes == kProtectedHeaderBytes + kAeadBytes);
static_assert(kAeadBytes == kTagBytes, "Plain and Sealed payloads add the same bytes");
static_assert(crypto_kx_SECRETKEYBYTES == 32 && kPublicBytes == 32 && crypto_kx_SESSIONKEYBYTES == kKeyBytes);

// seal refuses to use this value, so sendCounter_++ never wraps to 0 and repeats a nonce.
constexpr uint64_t kLastCounter = UINT64_MAX;

// What a Hello's MAC covers: the slot it comes from and its own bytes.
std::vector<uint8_t> helloMessage(const LinkContext& context, std::span<const uint8_t> helloBody) {
  std::vector<uint8_t> message;
  ByteWriter(message).bytes(context.allocation).u32be(context.clientIndex).bytes(helloBody);
  return message;
}

// What a Welcome's MAC covers: the Hello it answers and its own bytes.
std::vector<uint8_t> welcomeMessage(std::span<const uint8_t> hello, std::span<const uint8_t> welcomeBody) {
  std::vector<uint8_t> message;
  ByteWriter(message).bytes(hello).bytes(welcomeBody);
  return message;
}

}  // namespace

// Zeroes the whole object, so Secrets may hold only plain bytes: a member that owns memory would
// be erased before its own destructor ran.
SecureSession::Secrets::~Secrets() { sodium_memzero(this, sizeof *this); }

SecureSession::SecureSession(const LinkContext& context) : context_(context) {
  if (!RelayKeys::ready()) throw std::runtime_error("libsodium cannot be initialised");
}

SecureSession::~SecureSession() { RelayKeys::wipe(context_.handshakeKey); }
SecureSession::SecureSession(SecureSession&&) noexcept = default;
SecureSession& SecureSession::operator=(SecureSession&&) noexcept = default;

// The host's record 258 gets 01, then 00 00 00, then 00 00 00 00 00 00 01 02. seal passes its own
// side and open the opposite one, so both ends compute the same nonce for a record.
std::array<uint8_t, RecordAead::kNonceBytes> SecureSession::nonceOf(bool fromClient, uint64_t counter) {
  std::array<uint8_t, RecordAead::kNonceBytes> nonce{};
  nonce[0] = fromClient ? 0 : 1;
  ByteWriter::storeU64be(nonce, 4, counter);
  return nonce;
}

// 0x12 counts as another version: high nibble 1, low nibble 2. 0x25 does not, since its version is
// this one and only the kind is unknown; nor does 0x1f, whose low nibble is above 3.
bool SecureSession::ofOtherVersion(std::span<const uint8_t> payload) {
  return !payload.empty() && !kindOf(payload) && (payload[0] >> 4) != kSessionVersion && (payload[0] >> 4) != 0 &&
         (payload[0] & 0x0f) <= 0x03;
}

std::optional<Aead> SecureSession::recordCipher() const {
  if (!sealer_) return std::nullopt;
  return sealer_->cipher();
}

std::optional<PayloadKind> SecureSession::kindOf(std::span<const uint8_t> payload) {
  if (payload.empty()) return std::nullopt;
  const auto kind = static_cast<PayloadKind>(payload[0]);
  switch (kind) {
    case PayloadKind::Hello:
    case PayloadKind::Welcome:
    case PayloadKind::Plain:
    case PayloadKind::Sealed:
      return kind;
  }
  return std::nullopt;
}

SecureSession SecureSession::client(const LinkContext& context) {
  SecureSession s(context);
  s.isClient_ = true;
  std::array<uint8_t, kNonceBytes> nonce{};
  RelayKeys::random(nonce);
  crypto_kx_keypair(s.secrets_.ephemeralPublic.data(), s.secrets_.ephemeralSecret.data());
  ByteWriter(s.hello_)
      .u8(static_cast<uint8_t>(PayloadKind::Hello))
      .u8(static_cast<uint8_t>(context.mode))
      .u8(static_cast<uint8_t>(context.cipher))
      .bytes(context.hostConnection)
      .bytes(nonce)
      .bytes(s.secrets_.ephemeralPublic);
  // The MAC is taken before it is appended. From then on hello_ must not change, because the
  // Welcome's MAC and the keys are computed over these exact bytes.
  const Mac mac = RelayKeys::mac(context.handshakeKey, helloMessage(context, s.hello_));
  ByteWriter(s.hello_).bytes(mac);
  return s;
}

std::optional<SecureSession> SecureSession::host(const LinkContext& context, std::span<const uint8_t> hello) {
  // The length is tested first, as the other tests index into the Hello.
  if (hello.size() != kHelloBytes || hello[0] != static_cast<uint8_t>(PayloadKind::Hello) ||
      hello[1] != static_cast<uint8_t>(context.mode) || !RelayKeys::knownAead(hello[2]) ||
      sodium_memcmp(hello.data() + kHandshakeHeadBytes, context.hostConnection.data(), kIdBytes) != 0) {
    return std::nullopt;
  }
  const auto body = hello.first(hello.size() - kMacBytes);
  if (!RelayKeys::verify(context.handshakeKey, helloMessage(context, body), hello.last(kMacBytes))) {
    return std::nullopt;
  }
  SecureSession s(context);
  const Aead cipher = RelayKeys::agreedAead(hello[2], context.cipher);
  s.hello_.assign(hello.begin(), hello.end());
  crypto_kx_keypair(s.secrets_.ephemeralPublic.data(), s.secrets_.ephemeralSecret.data());
  ByteWriter(s.welcome_)
      .u8(static_cast<uint8_t>(PayloadKind::Welcome))
      .u8(static_cast<uint8_t>(context.mode))
      .u8(static_cast<uint8_t>(cipher))
      .bytes(hello.subspan(kHelloNonceAt, kNonceBytes))
      .bytes(s.secrets_.ephemeralPublic);
  const Mac mac = RelayKeys::mac(context.handshakeKey, welcomeMessage(s.hello_, s.welcome_));
  ByteWriter(s.welcome_).bytes(mac);
  if (!s.deriveKeys(hello.subspan(kHelloKeyAt, kPublicBytes), false, cipher)) return std::nullopt;
  s.established_ = true;
  return s;
}

bool SecureSession::acceptWelcome(std::span<const uint8_t> welcome) {
  // Agreeing must yield the very cipher the Welcome names: a client that prefers ChaCha20-Poly1305
  // refuses AES-256-GCM, while one that prefers AES-256-GCM takes either. The nonce ties the
  // Welcome to this session's Hello.
  if (established_ || hello_.empty() || welcome.size() != kWelcomeBytes ||
      welcome[0] != static_cast<uint8_t>(PayloadKind::Welcome) || welcome[1] != static_cast<uint8_t>(context_.mode) ||
      welcome[2] != static_cast<uint8_t>(RelayKeys::agreedAead(welcome[2], context_.cipher)) ||
      !std::equal(welcome.begin() + kHandshakeHeadBytes, welcome.begin() + kHandshakeHeadBytes + kNonceBytes,
                  hello_.begin() + kHelloNonceAt)) {
    return false;
  }
  const auto body = welcome.first(welcome.size() - kMacBytes);
  // Must come before deriveKeys, which wipes the ephemeral secret: a forged Welcome would
  // otherwise use it up, and the genuine one could no longer complete the handshake.
  if (!RelayKeys::verify(context_.handshakeKey, welcomeMessage(hello_, body), welcome.last(kMacBytes))) {
    return false;
  }
  welcome_.assign(welcome.begin(), welcome.end());
  if (!deriveKeys(welcome.subspan(kWelcomeKeyAt, kPublicBytes), true, static_cast<Aead>(welcome[2]))) {
    welcome_.clear();
    return false;
  }
  established_ = true;
  return true;
}

// A resent Hello is the same byte for byte, so the host can repeat its stored Welcome instead of
// starting a session with other keys. A new client session has another nonce and does not match.
bool SecureSession::answered(std::span<const uint8_t> hello) const {
  return hello.size() == hello_.size() && std::equal(hello.begin(), hello.end(), hello_.begin());
}

bool SecureSession::deriveKeys(std::span<const uint8_t> peerPublic, bool asClient, Aead cipher) {
  Key rx{};
  Key tx{};
  const uint8_t* own = secrets_.ephemeralPublic.data();
  const uint8_t* secret = secrets_.ephemeralSecret.data();
  // The two calls mirror each other: what the client gets as tx, the host gets as rx. The status
  // is not 0 when the peer's public key is unacceptable.
  const int status = asClient ? crypto_kx_client_session_keys(rx.data(), tx.data(), own, secret, peerPublic.data())
                              : crypto_kx_server_session_keys(rx.data(), tx.data(), own, secret, peerPublic.data());
  // Wiped before the status is looked at, so the secret is gone on both paths and serves a single
  // exchange.
  sodium_memzero(secrets_.ephemeralSecret.data(), secrets_.ephemeralSecret.size());
  if (status != 0) return false;

  std::vector<uint8_t> transcript = hello_;
  ByteWriter(transcript).bytes(welcome_);
  std::array<uint8_t, 32> digest{};
  crypto_generichash(digest.data(), digest.size(), transcript.data(), transcript.size(), nullptr, 0);

  const auto mix = [&](const Key& exchanged, Key& out) {
    std::array<uint8_t, 64> input{};
    std::copy(exchanged.begin(), exchanged.end(), input.begin());
    std::copy(digest.begin(), digest.end(), input.begin() + 32);
    out = RelayKeys::keyFor(context_.handshakeKey, input);
    sodium_memzero(input.data(), input.size());
  };
  mix(tx, secrets_.send);
  mix(rx, secrets_.receive);
  sodium_memzero(rx.data(), rx.size());
  sodium_memzero(tx.data(), tx.size());
  if (context_.mode == LinkMode::Dtls) {
    sealer_.emplace(cipher, secrets_.send);
    opener_.emplace(cipher, secrets_.receive);
  }
  return true;
}

void SecureSession::seal(std::span<const uint8_t> frames, std::vector<uint8_t>& out) {
  if (!established_) throw std::logic_error("sealing before the handshake");
  if (sendCounter_ == kLastCounter) throw std::overflow_error("the session has used up its record counter");
  const uint64_t counter = sendCounter_++;
  const bool plain = context_.mode == LinkMode::Udp;
  // 100 bytes of frames give 125: kind at 0, counter at 1 to 8, frames at 9 to 108, tag at 109 to
  // 124. out gets its final size before the header span is taken, which a later resize could leave
  // dangling. frames must not point into out.
  out.resize(kProtectedHeaderBytes + frames.size() + kAeadBytes);
  out[0] = static_cast<uint8_t>(plain ? PayloadKind::Plain : PayloadKind::Sealed);
  ByteWriter::storeU64be(out, 1, counter);
  const auto header = std::span<const uint8_t>(out).first(kProtectedHeaderBytes);
  if (plain) {
    std::copy(frames.begin(), frames.end(), out.begin() + kProtectedHeaderBytes);
    const size_t tagAt = kProtectedHeaderBytes + frames.size();
    const Tag tag = RelayKeys::tag(secrets_.send, std::span<const uint8_t>(out).first(tagAt));
    std::copy(tag.begin(), tag.end(), out.begin() + static_cast<std::ptrdiff_t>(tagAt));
    return;
  }
  sealer_->seal(nonceOf(isClient_, counter), header, frames, out.data() + kProtectedHeaderBytes);
}

bool SecureSession::open(std::span<const uint8_t> payload, std::vector<uint8_t>& frames) {
  const bool plain = context_.mode == LinkMode::Udp;
  const auto expected = plain ? PayloadKind::Plain : PayloadKind::Sealed;
  // Only the kind of this session's own mode passes, so a Plain record cannot enter a Dtls
  // session. The length test also keeps frameBytes from wrapping; a payload of exactly 25 bytes
  // carries empty frames.
  if (!established_ || payload.size() < kOverheadBytes || payload[0] != static_cast<uint8_t>(expected)) return false;
  uint64_t counter = 0;
  ByteReader(payload.subspan(1, 8)).u64be(counter);
  if (!replay_.fresh(counter)) return false;
  const size_t frameBytes = payload.size() - kOverheadBytes;
  if (plain) {
    if (!RelayKeys::verifyTag(secrets_.receive, payload.first(payload.size() - kTagBytes), payload.last(kTagBytes))) {
      return false;
    }
    const auto body = payload.subspan(kProtectedHeaderBytes, frameBytes);
    frames.assign(body.begin(), body.end());
  } else {
    frames.resize(frameBytes);
    if (!opener_->open(nonceOf(!isClient_, counter), payload.first(kProtectedHeaderBytes),
                       payload.subspan(kProtectedHeaderBytes), frames.data())) {
      frames.clear();
      return false;
    }
  }
  // Recorded only now that the record is authentic: a forged one with a huge counter would
  // otherwise push the window ahead and make genuine records look too old.
  replay_.accept(counter);
  return true;
}

}  // namespace engine::relay
