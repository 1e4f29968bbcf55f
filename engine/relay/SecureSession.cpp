/*
 * Runs a two-message handshake for one link and then wraps its channel frames. client() builds a
 * Hello, host() checks it and builds the Welcome, and acceptWelcome() finishes the client side;
 * from then on seal() and open() carry the frames. In Dtls mode both ends feed the same Hello and
 * Welcome bytes into deriveKeys(), so both messages must be complete and identical on the two
 * sides before keys are made. In Udp mode no keys are derived and frames only get a kind byte in
 * front.
 */
#include "engine/relay/SecureSession.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace engine::relay {

namespace {

constexpr size_t kNonceBytes = 16;
constexpr size_t kPublicBytes = crypto_kx_PUBLICKEYBYTES;
constexpr size_t kPlainHelloBytes = 2 + kIdBytes + kNonceBytes;
constexpr size_t kPlainWelcomeBytes = 2 + kNonceBytes;
constexpr size_t kSecureExtraBytes = kPublicBytes + kMacBytes;
constexpr size_t kSealedHeaderBytes = 1 + 8;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Ties the figure in the header, 1 + 8 + 16 = 25, to the layout that seal() and open() use.
static_assert(SecureSession::kOverheadBytes == kSealedHeaderBytes + kTagBytes);
// deriveKeys() hands fixed 32-byte arrays straight to libsodium, so a size mismatch has to stop
// the build.
static_assert(crypto_kx_SECRETKEYBYTES == 32 && kPublicBytes == 32 && crypto_kx_SESSIONKEYBYTES == kKeyBytes);

using Nonce = std::array<uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES>;

// Counter 258 becomes six zero bytes, then 1 and 2, then 16 zeros; counterAt() reverses the first
// eight.
Nonce nonceOf(uint64_t counter) {
  Nonce nonce{};
  for (int i = 0; i < 8; ++i) nonce[i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
  return nonce;
}

uint64_t counterAt(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | p[i];
  return value;
}

void append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// What a Hello's MAC covers: the slot it comes from and its own bytes.
std::vector<uint8_t> helloMessage(const LinkContext& context, std::span<const uint8_t> helloBody) {
  std::vector<uint8_t> message(context.allocation.begin(), context.allocation.end());
  // The index goes in most significant byte first, so both ends authenticate the same bytes
  // whatever their native order.
  for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<uint8_t>(context.clientIndex >> shift));
  append(message, helloBody);
  return message;
}

// What a Welcome's MAC covers: the Hello it answers and its own bytes.
std::vector<uint8_t> welcomeMessage(std::span<const uint8_t> hello, std::span<const uint8_t> welcomeBody) {
  std::vector<uint8_t> message(hello.begin(), hello.end());
  append(message, welcomeBody);
  return message;
}

// These are exact sizes, not minimums: host() and acceptWelcome() refuse any other length, which
// keeps their fixed offsets and first()/last() splits in range.
size_t helloBytes(LinkMode mode) { return kPlainHelloBytes + (mode == LinkMode::Dtls ? kSecureExtraBytes : 0); }
size_t welcomeBytes(LinkMode mode) { return kPlainWelcomeBytes + (mode == LinkMode::Dtls ? kSecureExtraBytes : 0); }

}  // namespace

// The destructor leaves Secrets without an implicit move, so moving a session copies the keys; the
// source's copy is wiped here when that object dies.
SecureSession::Secrets::~Secrets() { sodium_memzero(this, sizeof *this); }

SecureSession::SecureSession(const LinkContext& context) : context_(context) {
  if (!RelayKeys::ready()) throw std::runtime_error("libsodium cannot be initialised");
}

SecureSession::~SecureSession() { sodium_memzero(context_.handshakeKey.data(), context_.handshakeKey.size()); }
SecureSession::SecureSession(SecureSession&&) noexcept = default;
SecureSession& SecureSession::operator=(SecureSession&&) noexcept = default;

std::optional<PayloadKind> SecureSession::kindOf(std::span<const uint8_t> payload) {
  if (payload.empty()) return std::nullopt;
  // The enum has a fixed underlying type, so casting an arbitrary byte is well defined; an
  // unlisted value falls out of the switch to nullopt.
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
  // acceptWelcome() looks for this nonce in the reply, which ties a Welcome to this Hello even in
  // Udp mode, where there is no MAC.
  std::array<uint8_t, kNonceBytes> nonce{};
  RelayKeys::random(nonce);
  s.hello_ = {static_cast<uint8_t>(PayloadKind::Hello), static_cast<uint8_t>(context.mode)};
  append(s.hello_, context.hostConnection);
  append(s.hello_, nonce);
  if (context.mode == LinkMode::Dtls) {
    crypto_kx_keypair(s.secrets_.ephemeralPublic.data(), s.secrets_.ephemeralSecret.data());
    append(s.hello_, s.secrets_.ephemeralPublic);
    // The MAC is computed before append() extends hello_, so it covers everything in the Hello
    // except itself.
    append(s.hello_, RelayKeys::mac(context.handshakeKey, helloMessage(context, s.hello_)));
  }
  return s;
}

std::optional<SecureSession> SecureSession::host(const LinkContext& context, std::span<const uint8_t> hello) {
  // The size test comes first because the byte reads after it rely on it.
  if (hello.size() != helloBytes(context.mode) || hello[0] != static_cast<uint8_t>(PayloadKind::Hello) ||
      hello[1] != static_cast<uint8_t>(context.mode) ||
      sodium_memcmp(hello.data() + 2, context.hostConnection.data(), kIdBytes) != 0) {
    return std::nullopt;
  }
  // The MAC is checked before a session or key pair is made, so a Hello that fails leaves nothing
  // behind.
  if (context.mode == LinkMode::Dtls) {
    const auto body = hello.first(hello.size() - kMacBytes);
    if (!RelayKeys::verify(context.handshakeKey, helloMessage(context, body), hello.last(kMacBytes))) {
      return std::nullopt;
    }
  }
  SecureSession s(context);
  s.hello_.assign(hello.begin(), hello.end());
  s.welcome_ = {static_cast<uint8_t>(PayloadKind::Welcome), static_cast<uint8_t>(context.mode)};
  append(s.welcome_, hello.subspan(2 + kIdBytes, kNonceBytes));
  if (context.mode == LinkMode::Dtls) {
    crypto_kx_keypair(s.secrets_.ephemeralPublic.data(), s.secrets_.ephemeralSecret.data());
    append(s.welcome_, s.secrets_.ephemeralPublic);
    append(s.welcome_, RelayKeys::mac(context.handshakeKey, welcomeMessage(s.hello_, s.welcome_)));
    // welcome_ must already hold its MAC here: deriveKeys() hashes the whole message, and the
    // client hashes it as received.
    if (!s.deriveKeys(hello.subspan(kPlainHelloBytes, kPublicBytes), false)) return std::nullopt;
  }
  // The host counts as established once it has answered; it does not wait for the client to
  // confirm.
  s.established_ = true;
  return s;
}

bool SecureSession::acceptWelcome(std::span<const uint8_t> welcome) {
  // An established session refuses every further Welcome, so a repeated one returns false and
  // leaves the keys alone.
  if (established_ || hello_.empty() || welcome.size() != welcomeBytes(context_.mode) ||
      welcome[0] != static_cast<uint8_t>(PayloadKind::Welcome) || welcome[1] != static_cast<uint8_t>(context_.mode) ||
      !std::equal(welcome.begin() + 2, welcome.begin() + 2 + kNonceBytes, hello_.begin() + 2 + kIdBytes)) {
    return false;
  }
  if (context_.mode == LinkMode::Dtls) {
    const auto body = welcome.first(welcome.size() - kMacBytes);
    if (!RelayKeys::verify(context_.handshakeKey, welcomeMessage(hello_, body), welcome.last(kMacBytes))) {
      return false;
    }
    // deriveKeys() hashes welcome_, so it has to be stored before the call.
    welcome_.assign(welcome.begin(), welcome.end());
    if (!deriveKeys(welcome.subspan(kPlainWelcomeBytes, kPublicBytes), true)) {
      welcome_.clear();
      return false;
    }
  } else {
    welcome_.assign(welcome.begin(), welcome.end());
  }
  established_ = true;
  return true;
}

bool SecureSession::answered(std::span<const uint8_t> hello) const {
  // The nonce is part of the comparison, so a new attempt by the same client with another nonce
  // does not match.
  return hello.size() == hello_.size() && std::equal(hello.begin(), hello.end(), hello_.begin());
}

bool SecureSession::deriveKeys(std::span<const uint8_t> peerPublic, bool asClient) {
  Key rx{};
  Key tx{};
  const uint8_t* own = secrets_.ephemeralPublic.data();
  const uint8_t* secret = secrets_.ephemeralSecret.data();
  // The client's rx is the host's tx and the reverse, so each end must pass its own role or the
  // directions would not pair up.
  const int status = asClient ? crypto_kx_client_session_keys(rx.data(), tx.data(), own, secret, peerPublic.data())
                              : crypto_kx_server_session_keys(rx.data(), tx.data(), own, secret, peerPublic.data());
  // The secret serves one exchange only; it is wiped before the status is looked at, so the
  // failure path clears it too.
  sodium_memzero(secrets_.ephemeralSecret.data(), secrets_.ephemeralSecret.size());
  if (status != 0) return false;

  // Both ends must join Hello and Welcome in this order. One differing byte gives different keys,
  // and sealed payloads then fail to open.
  std::vector<uint8_t> transcript = hello_;
  append(transcript, welcome_);
  std::array<uint8_t, 32> digest{};
  crypto_generichash(digest.data(), digest.size(), transcript.data(), transcript.size(), nullptr, 0);

  // The exchanged key fills bytes 0 to 31 of the input and the digest bytes 32 to 63; the buffer
  // is wiped afterwards because its first half is secret.
  const auto mix = [&](const Key& exchanged, Key& out) {
    std::array<uint8_t, 64> input{};
    std::copy(exchanged.begin(), exchanged.end(), input.begin());
    std::copy(digest.begin(), digest.end(), input.begin() + 32);
    crypto_generichash(out.data(), out.size(), input.data(), input.size(), context_.handshakeKey.data(),
                       context_.handshakeKey.size());
    sodium_memzero(input.data(), input.size());
  };
  mix(tx, secrets_.send);
  mix(rx, secrets_.receive);
  sodium_memzero(rx.data(), rx.size());
  sodium_memzero(tx.data(), tx.size());
  return true;
}

void SecureSession::seal(std::span<const uint8_t> frames, std::vector<uint8_t>& out) {
  // `frames` must not point into `out`, which is cleared and refilled before the frames are read.
  out.clear();
  if (context_.mode == LinkMode::Udp) {
    out.reserve(1 + frames.size());
    out.push_back(static_cast<uint8_t>(PayloadKind::Plain));
    append(out, frames);
    return;
  }
  // Each sealed payload takes its own counter, whether or not it is ever delivered; using one
  // twice under the same key would repeat a nonce.
  const uint64_t counter = sendCounter_++;
  const Nonce nonce = nonceOf(counter);
  // libsodium writes straight into the buffer, so it gets its full size first: 100 bytes of frames
  // need 9 + 100 + 16 = 125.
  out.resize(kSealedHeaderBytes + frames.size() + kTagBytes);
  out[0] = static_cast<uint8_t>(PayloadKind::Sealed);
  // Only the 8 counter bytes travel, and open() rebuilds the nonce from them. They are written
  // before encrypting because the header is authenticated as associated data.
  std::copy_n(nonce.begin(), 8, out.begin() + 1);
  unsigned long long sealedBytes = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kSealedHeaderBytes, &sealedBytes, frames.data(),
                                             frames.size(), out.data(), kSealedHeaderBytes, nullptr, nonce.data(),
                                             secrets_.send.data());
  out.resize(kSealedHeaderBytes + sealedBytes);
}

bool SecureSession::open(std::span<const uint8_t> payload, std::vector<uint8_t>& frames) {
  if (!established_ || payload.empty()) return false;
  if (context_.mode == LinkMode::Udp) {
    if (payload[0] != static_cast<uint8_t>(PayloadKind::Plain)) return false;
    frames.assign(payload.begin() + 1, payload.end());
    return true;
  }
  // The 25-byte minimum still admits an empty set of frames and keeps the size subtraction below
  // from wrapping around.
  if (payload[0] != static_cast<uint8_t>(PayloadKind::Sealed) || payload.size() < kSealedHeaderBytes + kTagBytes) {
    return false;
  }
  const uint64_t counter = counterAt(payload.data() + 1);
  // Turns a repeat away before the cost of decrypting it, and records nothing yet.
  if (!replay_.fresh(counter)) return false;
  const Nonce nonce = nonceOf(counter);
  frames.resize(payload.size() - kSealedHeaderBytes - kTagBytes);
  unsigned long long openedBytes = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(frames.data(), &openedBytes, nullptr,
                                                 payload.data() + kSealedHeaderBytes,
                                                 payload.size() - kSealedHeaderBytes, payload.data(),
                                                 kSealedHeaderBytes, nonce.data(), secrets_.receive.data()) != 0) {
    // Earlier refusals leave `frames` as it was; by now it has been resized, so it is emptied.
    frames.clear();
    return false;
  }
  frames.resize(openedBytes);
  // Recorded only after the tag has checked out. Otherwise a forged payload with a huge counter
  // would push the window up and make genuine ones look too old.
  replay_.accept(counter);
  return true;
}

}  // namespace engine::relay
