#pragma once
// The datagrams between a peer and the relay. Each starts with
// [u8 version = 3][u8 type]; integers are big-endian. A datagram of another
// version is refused whole (the relay counts and logs it).
//
//   Peer to relay
//     Bind      allocation id (16) | connection data (16) | counter (u64) | session (u64)
//               | hop cipher (u8): the one the peer prefers (Aead in RelayKeys.h) | mac (32)
//               mac = HMAC(the slot's bind key, every byte before it). The
//               counter must be above the slot's last accepted one, so a
//               replayed bind is dropped. Binding again (with a higher
//               counter) moves the slot to the sender's current address.
//               The session names one start of the peer: retries repeat
//               it and keep the slot's hop key; a new session starts a new
//               one (RelayHop.h).
//     Ping      hop trailer: keeps the slot alive; any datagram does.
//     Data      peer (u32): the destination's index (the host is 0) | payload | hop trailer
//     Leave     hop trailer: gives the slot up; the host's Leave ends the allocation.
//     Kick      peer (u32): from the host, drops that client's slot | hop trailer
//   Relay to peer
//     BindAck   index (u32): the slot's index | counter (u64): the bind's
//               | hop cipher (u8): the one both use | mac (32)
//               mac = HMAC(bind key, the bytes before it | allocation id | connection data)
//     Deliver   peer (u32): the sender's index | payload (a Data without its trailer)
//     Closed    hop trailer: the allocation ended, or this slot was dropped.
//     PeerLeft  peer (u32): to the host, a client's slot is gone | hop trailer
//
// Every datagram after the bind, both ways, but Deliver, ends in a hop
// trailer (RelayHop.h): sequence (u64) | tag (16), under a key only the
// slot's holder and the relay have. Deliver needs none: its payload is
// authenticated end to end between host and client.
//
// Only the relay's own framing is here; the payload is opaque to the relay
// (in "dtls" mode it is ciphertext).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/relay/RelayKeys.h"

namespace engine::relay {

inline constexpr uint8_t kWireVersion = 3;
inline constexpr size_t kIdBytes = 16;
// Largest datagram either side sends; the relay drops larger ones.
inline constexpr size_t kMaxDatagramBytes = 1280;
inline constexpr size_t kDataHeaderBytes = 6;
inline constexpr size_t kHopTrailerBytes = 8 + kTagBytes;
inline constexpr uint32_t kHostIndex = 0;

using AllocationId = std::array<uint8_t, kIdBytes>;
using ConnectionData = std::array<uint8_t, kIdBytes>;

enum class RelayMessage : uint8_t {
  Bind = 1,
  Ping = 2,
  Data = 3,
  Leave = 4,
  Kick = 5,
  BindAck = 0x81,
  Closed = 0x82,
  PeerLeft = 0x83,
  Deliver = 0x84,
};

class RelayHop;

// A parsed datagram; the spans point into the bytes it was parsed from.
struct RelayDatagram {
  RelayMessage type = RelayMessage::Ping;
  uint32_t peer = 0;             // Data, Deliver, Kick, PeerLeft; the index of a BindAck
  uint64_t counter = 0;          // Bind, BindAck
  uint64_t session = 0;          // Bind
  Aead hopCipher = Aead::ChaCha20Poly1305;  // Bind, BindAck
  uint64_t sequence = 0;         // of the hop trailer
  AllocationId allocation{};     // Bind
  ConnectionData connection{};   // Bind
  std::span<const uint8_t> payload;      // Data, Deliver
  std::span<const uint8_t> mac;          // Bind, BindAck: HMAC; others with a trailer: its tag
  std::span<const uint8_t> signedBytes;  // what the mac or tag covers

  bool hasTrailer() const;
};

class RelayWire {
 public:
  // None for anything malformed: another version, an unknown type or hop
  // cipher, a wrong length, or more than kMaxDatagramBytes.
  static std::optional<RelayDatagram> parse(std::span<const uint8_t> bytes);
  // The result points into the bytes, so they must outlive it.
  static std::optional<RelayDatagram> parse(std::vector<uint8_t>&&) = delete;

  static std::vector<uint8_t> bind(const AllocationId& allocation, const ConnectionData& connection,
                                   uint64_t counter, uint64_t session, const Key& bindKey,
                                   Aead hopCipher = RelayKeys::fastestAead());
  static bool bindIsAuthentic(const RelayDatagram& bind, const Key& bindKey);

  static std::vector<uint8_t> bindAck(uint32_t index, uint64_t counter, const AllocationId& allocation,
                                      const ConnectionData& connection, const Key& bindKey,
                                      Aead hopCipher = RelayKeys::fastestAead());
  static bool bindAckIsAuthentic(const RelayDatagram& ack, const AllocationId& allocation,
                                 const ConnectionData& connection, const Key& bindKey);

  // Data for `peer`, signed by `hop`, into `out` (replacing its contents).
  static void data(uint32_t peer, std::span<const uint8_t> payload, RelayHop& hop, std::vector<uint8_t>& out);
  // Turns an authenticated Data datagram, in place, into the Deliver from
  // `source` that the relay forwards; its length.
  static size_t toDeliver(std::span<uint8_t> data, uint32_t source);

  // Ping, Leave, Closed, signed by `hop`.
  static std::vector<uint8_t> signal(RelayMessage type, RelayHop& hop);
  // Kick, PeerLeft, signed by `hop`.
  static std::vector<uint8_t> peerSignal(RelayMessage type, uint32_t peer, RelayHop& hop);
};

}  // namespace engine::relay
