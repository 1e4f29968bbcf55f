#pragma once
// The security layer between the host and one client, inside relay Data
// payloads. The first byte of a payload tells its kind:
//
//   Hello    0x10  client to host: mode (u8) | host connection data (16) | session nonce (16)
//                  | client ephemeral X25519 key (32) | mac (32)
//                  mac = HMAC(handshake key, allocation id | client index (u32) | the bytes before it)
//   Welcome  0x11  host to client: mode (u8) | the Hello's session nonce (16)
//                  | host ephemeral X25519 key (32) | mac (32)
//                  mac = HMAC(handshake key, the whole Hello | the bytes before it)
//   Plain    0x12  "udp": counter (u64) | frames in the clear | tag (16)
//                  tag = keyed BLAKE2b (direction key, the bytes before it)
//   Sealed   0x13  "dtls": counter (u64) | XChaCha20-Poly1305 of the frames (tag 16)
//                  nonce = counter (8, big-endian) | 16 zero bytes; the
//                  associated data is the kind and counter bytes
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
// Hello and Welcome. Keys are never reused across handshakes, so the
// per-direction counter nonce never repeats; received counters go through a
// replay window. An eavesdropper who later learns a slot key still cannot
// read recorded "dtls" traffic (the ephemeral keys are gone). "udp" traffic
// is in the clear but authenticated and replay-checked the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/relay/RelayKeys.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/ReplayWindow.h"

namespace engine::relay {

enum class LinkMode : uint8_t { Udp = 0, Dtls = 1 };

enum class PayloadKind : uint8_t { Hello = 0x10, Welcome = 0x11, Plain = 0x12, Sealed = 0x13 };

// What both ends of a link know before the handshake.
struct LinkContext {
  LinkMode mode = LinkMode::Dtls;
  AllocationId allocation{};
  Key handshakeKey{};              // derived from the client slot's key
  ConnectionData hostConnection{};  // names the host the client means to reach
  uint32_t clientIndex = 0;         // the client's slot in the allocation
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

  static std::optional<PayloadKind> kindOf(std::span<const uint8_t> payload);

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

  // Wraps channel frames for sending (Plain or Sealed) into `out`.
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
  bool deriveKeys(std::span<const uint8_t> peerPublic, bool asClient);

  LinkContext context_;
  Secrets secrets_;
  std::vector<uint8_t> hello_;
  std::vector<uint8_t> welcome_;
  bool established_ = false;
  uint64_t sendCounter_ = 0;
  ReplayWindow replay_;
};

}  // namespace engine::relay
