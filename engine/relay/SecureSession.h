#pragma once
// The security layer between the host and one client, inside relay Data
// payloads. The first byte of a payload tells its kind; its high nibble is
// the version of this layer (2), so a peer of another version is told apart
// from a forgery and refused as such:
//
//   Hello    0x20  client to host: mode (u8) | record cipher (u8): the client's choice
//                  | host connection data (16) | session nonce (16)
//                  | client ephemeral X25519 key (32) | mac (32)
//                  mac = HMAC(handshake key, allocation id | client index (u32) | the bytes before it)
//   Welcome  0x21  host to client: mode (u8) | record cipher (u8): the one both use
//                  | the Hello's session nonce (16) | host ephemeral X25519 key (32) | mac (32)
//                  mac = HMAC(handshake key, the whole Hello | the bytes before it)
//   Plain    0x22  "udp": counter (u64) | frames in the clear | tag (16)
//                  tag = keyed BLAKE2b (direction key, the bytes before it)
//   Sealed   0x23  "dtls": counter (u64) | the frames under the record cipher | tag (16)
//                  nonce = direction (u8: 0 client to host, 1 host to client)
//                  | 3 zero bytes | counter (u64); the associated data is the
//                  kind and counter bytes
//
// The record cipher is AES-256-GCM when both ends have the processor
// instructions that run it in constant time, ChaCha20-Poly1305 otherwise
// (RecordAead.h). The client names the one it prefers, the host answers
// with AES-256-GCM only when both prefer it; both messages are under the
// handshake MAC, so nobody in between can change the choice. Version 1
// (kinds 0x10 to 0x13, XChaCha20-Poly1305 records) is refused.
//
// The handshake key is the client slot's own (RelayKeys.h): the client holds
// only its own slot key, the host derives it from the allocation key and the
// index the relay stamps on the client's datagrams. So a Hello proves which
// client slot it comes from, and a Welcome that the host (who alone can
// derive every client's key) sent it: no client can pass for the host, nor
// for another client.
//
// Both modes run the same handshake. Each direction of each handshake gets
// its own key: the X25519 exchange of the two ephemeral keys (libsodium
// crypto_kx), mixed by keyed BLAKE2b with the handshake key and a hash of
// Hello and Welcome. Keys are never reused across handshakes, and the
// counter rises by one per record, so a nonce never repeats under one key
// (a session that would wrap its counter stops sealing instead); received
// counters go through a replay window. An eavesdropper who later learns a
// slot key still cannot read recorded "dtls" traffic (the ephemeral keys are
// gone). "udp" traffic is in the clear but authenticated and replay-checked
// the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/relay/RecordAead.h"
#include "engine/relay/RelayKeys.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/ReplayWindow.h"

namespace engine::relay {

enum class LinkMode : uint8_t { Udp = 0, Dtls = 1 };

enum class PayloadKind : uint8_t { Hello = 0x20, Welcome = 0x21, Plain = 0x22, Sealed = 0x23 };

// The version of this layer that a payload's kind byte names.
inline constexpr uint8_t kSessionVersion = 2;

// What both ends of a link know before the handshake.
struct LinkContext {
  LinkMode mode = LinkMode::Dtls;
  AllocationId allocation{};
  Key handshakeKey{};              // derived from the client slot's key
  ConnectionData hostConnection{};  // names the host the client means to reach
  uint32_t clientIndex = 0;         // the client's slot in the allocation
  // The record cipher this end prefers ("dtls"): the fastest it runs in
  // constant time.
  Aead cipher = RelayKeys::fastestAead();
};

class SecureSession {
 public:
  // Bytes a payload adds around its frames, at most.
  static constexpr size_t kOverheadBytes = 1 + 8 + 16;

  // Client side: a fresh session whose hello() is ready to send.
  static SecureSession client(const LinkContext& context);
  // Host side: the session a client's Hello asks for; none when the Hello is
  // malformed, of the other mode, for another host, or not authentic.
  static std::optional<SecureSession> host(const LinkContext& context, std::span<const uint8_t> hello);

  ~SecureSession();
  SecureSession(SecureSession&&) noexcept;
  SecureSession& operator=(SecureSession&&) noexcept;
  SecureSession(const SecureSession&) = delete;
  SecureSession& operator=(const SecureSession&) = delete;

  // The kind of a payload of this version; none for anything else.
  static std::optional<PayloadKind> kindOf(std::span<const uint8_t> payload);
  // Whether a payload is of another version of this layer (which is refused).
  static bool ofOtherVersion(std::span<const uint8_t> payload);

  // Client: the Hello to (re)send until the Welcome comes.
  const std::vector<uint8_t>& hello() const { return hello_; }
  // Client: takes the host's Welcome; true when it completes the handshake.
  // Anything else (a forgery, a Welcome of another Hello) changes nothing.
  bool acceptWelcome(std::span<const uint8_t> welcome);
  // Host: the Welcome to send, again whenever the same Hello comes again.
  const std::vector<uint8_t>& welcome() const { return welcome_; }
  // Host: whether `hello` is the very Hello this session answered.
  bool answered(std::span<const uint8_t> hello) const;

  bool established() const { return established_; }
  // The record cipher of an established "dtls" session.
  std::optional<Aead> recordCipher() const;

  // Wraps channel frames for sending (Plain or Sealed) into `out`. Throws
  // before a counter (and so a nonce) could be used twice.
  void seal(std::span<const uint8_t> frames, std::vector<uint8_t>& out);
  // Unwraps a Plain or Sealed payload into `frames`; false when it is of the
  // wrong kind, not authentic, or a replay.
  bool open(std::span<const uint8_t> payload, std::vector<uint8_t>& frames);

 private:
  struct Secrets {
    Key send{};
    Key receive{};
    std::array<uint8_t, 32> ephemeralSecret{};
    std::array<uint8_t, 32> ephemeralPublic{};
    ~Secrets();
  };

  explicit SecureSession(const LinkContext& context);
  // The per-direction keys from the exchange with `peerPublic`; false when
  // the peer's key is unusable.
  bool deriveKeys(std::span<const uint8_t> peerPublic, bool asClient, Aead cipher);
  // The nonce of the record numbered `counter` sent by the client (or not).
  static std::array<uint8_t, RecordAead::kNonceBytes> nonceOf(bool fromClient, uint64_t counter);

  LinkContext context_;
  Secrets secrets_;
  std::vector<uint8_t> hello_;
  std::vector<uint8_t> welcome_;
  bool established_ = false;
  bool isClient_ = false;
  std::optional<RecordAead> sealer_;  // "dtls": under the send key
  std::optional<RecordAead> opener_;  // "dtls": under the receive key
  uint64_t sendCounter_ = 0;
  ReplayWindow replay_;
};

}  // namespace engine::relay
