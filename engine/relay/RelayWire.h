#pragma once
// The datagrams between a peer and the relay. Each starts with
// [u8 version = 1][u8 type]; integers are big-endian.
//
//   Peer to relay
//     Bind      allocation id (16) | connection data (16) | counter (u64) | mac (32)
//               mac = HMAC(bind key, every byte before it). The counter must
//               be above the slot's last accepted one, so a replayed bind is
//               dropped. Binding again (with a higher counter) moves the
//               slot to the sender's current address.
//     Ping      (empty) keeps the slot alive; any datagram does.
//     Data      peer (u32): the destination's index (the host is 0) | payload
//     Leave     (empty) gives the slot up; the host's Leave ends the allocation.
//     Kick      peer (u32): from the host, drops that client's slot.
//   Relay to peer
//     BindAck   index (u32): the slot's index | counter (u64): the bind's | mac (32)
//               mac = HMAC(bind key, the bytes before it | allocation id | connection data)
//     Data      peer (u32): the sender's index | payload
//     Closed    (empty) the allocation ended, or this slot was dropped.
//     PeerLeft  peer (u32): to the host, a client's slot is gone.
//
// Only the relay's own framing is here; the payload of Data is opaque to
// the relay (in "dtls" mode it is ciphertext).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/relay/RelayKeys.h"

namespace engine::relay {

inline constexpr uint8_t kWireVersion = 1;
inline constexpr size_t kIdBytes = 16;
// Largest datagram either side sends; the relay drops larger ones.
inline constexpr size_t kMaxDatagramBytes = 1280;
inline constexpr size_t kDataHeaderBytes = 6;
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
};

// A parsed datagram; the spans point into the bytes it was parsed from.
struct RelayDatagram {
  RelayMessage type = RelayMessage::Ping;
  uint32_t peer = 0;             // Data, Kick, PeerLeft; the index of a BindAck
  uint64_t counter = 0;          // Bind, BindAck
  AllocationId allocation{};     // Bind
  ConnectionData connection{};   // Bind
  std::span<const uint8_t> payload;      // Data
  std::span<const uint8_t> mac;          // Bind, BindAck
  std::span<const uint8_t> signedBytes;  // Bind, BindAck: what the mac covers
};

class RelayWire {
 public:
  // None for anything malformed: another version, an unknown type, a wrong
  // length, or more than kMaxDatagramBytes.
  static std::optional<RelayDatagram> parse(std::span<const uint8_t> bytes);
  // The result points into the bytes, so they must outlive it.
  static std::optional<RelayDatagram> parse(std::vector<uint8_t>&&) = delete;

  static std::vector<uint8_t> bind(const AllocationId& allocation, const ConnectionData& connection,
                                   uint64_t counter, const Key& bindKey);
  static bool bindIsAuthentic(const RelayDatagram& bind, const Key& bindKey);

  static std::vector<uint8_t> bindAck(uint32_t index, uint64_t counter, const AllocationId& allocation,
                                      const ConnectionData& connection, const Key& bindKey);
  static bool bindAckIsAuthentic(const RelayDatagram& ack, const AllocationId& allocation,
                                 const ConnectionData& connection, const Key& bindKey);

  // Data for `peer` into `out` (replacing its contents).
  static void data(uint32_t peer, std::span<const uint8_t> payload, std::vector<uint8_t>& out);
  // Rewrites the peer field of a Data datagram in place (the relay turns a
  // destination into a source without copying).
  static void setPeer(std::span<uint8_t> datagram, uint32_t peer);

  // Ping, Leave, Closed.
  static std::vector<uint8_t> signal(RelayMessage type);
  // Kick, PeerLeft.
  static std::vector<uint8_t> peerSignal(RelayMessage type, uint32_t peer);
};

}  // namespace engine::relay
