/*
 * Builds and reads the datagrams exchanged with the relay, and makes and checks the MACs on binds
 * and their acknowledgements. Parsing checks only version, type and length; authenticity is a
 * separate call that needs the bind key. A parsed datagram refers to the bytes it came from, so
 * the signed part and the MAC can be checked without copying them out. The builders size a
 * datagram in advance and fill it in order, taking the MAC over what is written so far.
 */
#include "engine/relay/RelayWire.h"

#include <algorithm>

namespace engine::relay {

namespace {

constexpr size_t kHeaderBytes = 2;
// 2 + 2 * 16 + 8 = 42 bytes, all of them covered by the MAC that follows.
constexpr size_t kBindSignedBytes = kHeaderBytes + 2 * kIdBytes + 8;
constexpr size_t kBindBytes = kBindSignedBytes + kMacBytes;
// 2 + 4 + 8 = 14 bytes. The MAC covers these and also the slot's identifiers, which are not sent.
constexpr size_t kAckSignedBytes = kHeaderBytes + 4 + 8;
constexpr size_t kAckBytes = kAckSignedBytes + kMacBytes;
constexpr size_t kPeerSignalBytes = kHeaderBytes + 4;

// Writes into a datagram sized in advance.
class Writer {
 public:
  // The size must match what is written afterwards: the writes do not check bounds, and bytes left
  // unwritten would go out as zeros.
  Writer(RelayMessage type, size_t size) : out_(size) {
    out_[0] = kWireVersion;
    out_[1] = static_cast<uint8_t>(type);
  }
  Writer& u32(uint32_t value) {
    // Highest byte first: 0x01020304 becomes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out_[at_++] = static_cast<uint8_t>(value >> shift);
    return *this;
  }
  Writer& u64(uint64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8) out_[at_++] = static_cast<uint8_t>(value >> shift);
    return *this;
  }
  Writer& bytes(std::span<const uint8_t> value) {
    std::copy(value.begin(), value.end(), out_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ += value.size();
    return *this;
  }
  // The part filled so far, without the space still reserved for the MAC. It points into the
  // buffer, so use it before take.
  std::span<const uint8_t> written() const { return std::span<const uint8_t>(out_).first(at_); }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
  size_t at_ = kHeaderBytes;
};

uint32_t getU32(const uint8_t* p) {
  // Widened before shifting, as a byte of 0x80 or more moved up by 24 would not fit a signed int.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint64_t getU64(const uint8_t* p) { return (uint64_t(getU32(p)) << 32) | getU32(p + 4); }

// What an acknowledgement's MAC covers: its own bytes and the slot it
// answers, so an ack cannot be taken for another slot's.
std::vector<uint8_t> ackMessage(std::span<const uint8_t> signedBytes, const AllocationId& allocation,
                                const ConnectionData& connection) {
  // For an ack this is 14 + 16 + 16 = 46 bytes; signer and checker must join the parts in the same
  // order.
  std::vector<uint8_t> message(signedBytes.size() + allocation.size() + connection.size());
  auto at = std::copy(signedBytes.begin(), signedBytes.end(), message.begin());
  at = std::copy(allocation.begin(), allocation.end(), at);
  std::copy(connection.begin(), connection.end(), at);
  return message;
}

}  // namespace

std::optional<RelayDatagram> RelayWire::parse(std::span<const uint8_t> bytes) {
  // The length is tested before the first byte is read, so empty input is refused here.
  if (bytes.size() < kHeaderBytes || bytes.size() > kMaxDatagramBytes || bytes[0] != kWireVersion) {
    return std::nullopt;
  }
  RelayDatagram d;
  // The byte may be no known type; it then matches no case and ends at the final return.
  d.type = static_cast<RelayMessage>(bytes[1]);
  const uint8_t* body = bytes.data() + kHeaderBytes;
  switch (d.type) {
    case RelayMessage::Bind:
      // Fixed layouts need their exact length, so the reads below stay in bounds and trailing
      // bytes are refused.
      if (bytes.size() != kBindBytes) return std::nullopt;
      std::copy_n(body, kIdBytes, d.allocation.begin());
      std::copy_n(body + kIdBytes, kIdBytes, d.connection.begin());
      d.counter = getU64(body + 2 * kIdBytes);
      d.signedBytes = bytes.first(kBindSignedBytes);
      d.mac = bytes.subspan(kBindSignedBytes);
      return d;
    case RelayMessage::BindAck:
      if (bytes.size() != kAckBytes) return std::nullopt;
      d.peer = getU32(body);
      d.counter = getU64(body + 4);
      d.signedBytes = bytes.first(kAckSignedBytes);
      d.mac = bytes.subspan(kAckSignedBytes);
      return d;
    case RelayMessage::Data:
      // Six bytes alone are valid and give an empty payload.
      if (bytes.size() < kDataHeaderBytes) return std::nullopt;
      d.peer = getU32(body);
      d.payload = bytes.subspan(kDataHeaderBytes);
      return d;
    case RelayMessage::Kick:
    case RelayMessage::PeerLeft:
      if (bytes.size() != kPeerSignalBytes) return std::nullopt;
      d.peer = getU32(body);
      return d;
    case RelayMessage::Ping:
    case RelayMessage::Leave:
    case RelayMessage::Closed:
      if (bytes.size() != kHeaderBytes) return std::nullopt;
      return d;
  }
  return std::nullopt;
}

std::vector<uint8_t> RelayWire::bind(const AllocationId& allocation, const ConnectionData& connection,
                                     uint64_t counter, const Key& bindKey) {
  Writer out(RelayMessage::Bind, kBindBytes);
  out.bytes(allocation).bytes(connection).u64(counter);
  // The MAC is computed before it is appended, so written() ends right before it.
  out.bytes(RelayKeys::mac(bindKey, out.written()));
  return out.take();
}

bool RelayWire::bindIsAuthentic(const RelayDatagram& bind, const Key& bindKey) {
  // The type test matters because signedBytes and mac are only set for binds and acks, whose MACs
  // cover different things.
  return bind.type == RelayMessage::Bind && RelayKeys::verify(bindKey, bind.signedBytes, bind.mac);
}

std::vector<uint8_t> RelayWire::bindAck(uint32_t index, uint64_t counter, const AllocationId& allocation,
                                        const ConnectionData& connection, const Key& bindKey) {
  Writer out(RelayMessage::BindAck, kAckBytes);
  out.u32(index).u64(counter);
  out.bytes(RelayKeys::mac(bindKey, ackMessage(out.written(), allocation, connection)));
  return out.take();
}

bool RelayWire::bindAckIsAuthentic(const RelayDatagram& ack, const AllocationId& allocation,
                                   const ConnectionData& connection, const Key& bindKey) {
  // The caller's own identifiers go into the MAC, so an ack made for another slot fails although
  // its bytes do not name that slot.
  return ack.type == RelayMessage::BindAck &&
         RelayKeys::verify(bindKey, ackMessage(ack.signedBytes, allocation, connection), ack.mac);
}

void RelayWire::data(uint32_t peer, std::span<const uint8_t> payload, std::vector<uint8_t>& out) {
  // A reused vector keeps its capacity. The payload must not point into it, because resizing and
  // the header writes would disturb it.
  out.resize(kDataHeaderBytes + payload.size());
  out[0] = kWireVersion;
  out[1] = static_cast<uint8_t>(RelayMessage::Data);
  setPeer(out, peer);
  std::copy(payload.begin(), payload.end(), out.begin() + kDataHeaderBytes);
}

void RelayWire::setPeer(std::span<uint8_t> datagram, uint32_t peer) {
  // Leaves a datagram too short for the field unchanged. The type is not checked, so the caller
  // must pass Data.
  if (datagram.size() < kDataHeaderBytes) return;
  // Peer 5 is written as 00 00 00 05 at offsets 2 to 5, matching getU32.
  for (int i = 0; i < 4; ++i) datagram[kHeaderBytes + i] = static_cast<uint8_t>(peer >> (24 - 8 * i));
}

std::vector<uint8_t> RelayWire::signal(RelayMessage type) { return Writer(type, kHeaderBytes).take(); }

std::vector<uint8_t> RelayWire::peerSignal(RelayMessage type, uint32_t peer) {
  return Writer(type, kPeerSignalBytes).u32(peer).take();
}

}  // namespace engine::relay
