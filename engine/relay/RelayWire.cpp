/*
 * Builds and parses the datagrams between peers and the relay. parse checks shape but not
 * authenticity: a Bind or BindAck is then checked here against the slot's bind key, while for
 * messages with a hop trailer it hands out the sequence, tag and covered bytes for a hop key
 * check. The builders write header and fields first and the MAC or trailer last, since that covers
 * what precedes it. No state is kept here; a RelayHop passed in does the signing.
 */
#include "engine/relay/RelayWire.h"

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"
#include "engine/relay/RelayHop.h"

namespace engine::relay {

namespace {

constexpr size_t kHeaderBytes = 2;

// What an acknowledgement's MAC covers: its own bytes and the slot it
// answers, so an ack cannot be taken for another slot's.
std::vector<uint8_t> ackMessage(std::span<const uint8_t> signedBytes, const AllocationId& allocation,
                                const ConnectionData& connection) {
  // A 15-byte ack body (2 header, 4 index, 8 counter, 1 cipher) gives 15 + 16 + 16 = 47 bytes.
  // bindAck and bindAckIsAuthentic both build the message here, so the order of its parts cannot
  // differ between them.
  std::vector<uint8_t> message;
  message.reserve(signedBytes.size() + allocation.size() + connection.size());
  ByteWriter(message).bytes(signedBytes).bytes(allocation).bytes(connection);
  return message;
}

std::vector<uint8_t> header(RelayMessage type) {
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + 4 + kHopTrailerBytes);
  ByteWriter(out).u8(kWireVersion).u8(static_cast<uint8_t>(type));
  return out;
}

bool takesTrailer(RelayMessage type) {
  switch (type) {
    case RelayMessage::Ping:
    case RelayMessage::Data:
    case RelayMessage::Leave:
    case RelayMessage::Kick:
    case RelayMessage::Closed:
    case RelayMessage::PeerLeft:
      return true;
    // Bind and BindAck carry a MAC instead, and Deliver neither. Unknown type bytes also land
    // here; parse turns them away in its own switch.
    default:
      return false;
  }
}

// The hop trailer at the end of `bytes`; false when there is no room for it.
bool readTrailer(std::span<const uint8_t> bytes, RelayDatagram& d) {
  if (bytes.size() < kHeaderBytes + kHopTrailerBytes) return false;
  // For a 30-byte Kick, end is 6: the sequence fills bytes 6 to 13, signedBytes is the first 14
  // and the tag the last 16.
  const size_t end = bytes.size() - kHopTrailerBytes;
  ByteReader(bytes.subspan(end, 8)).u64be(d.sequence);
  d.signedBytes = bytes.first(end + 8);
  d.mac = bytes.last(kTagBytes);
  return true;
}

// The hop cipher byte of a Bind or BindAck; false for an unknown one.
bool readCipher(ByteReader& in, Aead& cipher) {
  uint8_t value = 0;
  in.u8(value);
  if (in.failed() || !RelayKeys::knownAead(value)) return false;
  cipher = static_cast<Aead>(value);
  return true;
}

}  // namespace

bool RelayDatagram::hasTrailer() const { return takesTrailer(type); }

std::optional<RelayDatagram> RelayWire::parse(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes || bytes.size() > kMaxDatagramBytes || bytes[0] != kWireVersion) {
    return std::nullopt;
  }
  RelayDatagram d;
  d.type = static_cast<RelayMessage>(bytes[1]);
  if (takesTrailer(d.type) && !readTrailer(bytes, d)) return std::nullopt;
  // The body: what lies between the header and the trailer (or the MAC).
  std::span<const uint8_t> body = bytes.subspan(kHeaderBytes);
  // Cannot wrap around: readTrailer has already made sure of at least 2 + 24 = 26 bytes.
  if (takesTrailer(d.type)) body = body.first(body.size() - kHopTrailerBytes);
  ByteReader in(body);
  std::span<const uint8_t> piece;
  switch (d.type) {
    case RelayMessage::Bind:
      in.bytes(kIdBytes, piece);
      if (!in.failed()) std::copy(piece.begin(), piece.end(), d.allocation.begin());
      in.bytes(kIdBytes, piece);
      if (!in.failed()) std::copy(piece.begin(), piece.end(), d.connection.begin());
      in.u64be(d.counter);
      in.u64be(d.session);
      if (!readCipher(in, d.hopCipher)) return std::nullopt;
      in.bytes(kMacBytes, d.mac);
      // Only once the MAC was read is the datagram known to hold kMacBytes. With extra bytes at
      // the end signedBytes would be misplaced, but the atEnd check below refuses such a datagram.
      if (!in.failed()) d.signedBytes = bytes.first(bytes.size() - kMacBytes);
      break;
    case RelayMessage::BindAck:
      in.u32be(d.peer);
      in.u64be(d.counter);
      if (!readCipher(in, d.hopCipher)) return std::nullopt;
      in.bytes(kMacBytes, d.mac);
      if (!in.failed()) d.signedBytes = bytes.first(bytes.size() - kMacBytes);
      break;
    case RelayMessage::Data:
    case RelayMessage::Deliver:
      in.u32be(d.peer);
      in.bytes(in.remaining(), d.payload);
      break;
    case RelayMessage::Kick:
    case RelayMessage::PeerLeft:
      in.u32be(d.peer);
      break;
    case RelayMessage::Ping:
    case RelayMessage::Leave:
    case RelayMessage::Closed:
      break;
    default:
      return std::nullopt;
  }
  if (!in.atEnd()) return std::nullopt;
  return d;
}

std::vector<uint8_t> RelayWire::bind(const AllocationId& allocation, const ConnectionData& connection,
                                     uint64_t counter, uint64_t session, const Key& bindKey, Aead hopCipher) {
  std::vector<uint8_t> out = header(RelayMessage::Bind);
  ByteWriter(out).bytes(allocation).bytes(connection).u64be(counter).u64be(session).u8(
      static_cast<uint8_t>(hopCipher));
  // Computed while out still ends at the cipher byte, so the MAC does not cover itself.
  const Mac mac = RelayKeys::mac(bindKey, out);
  ByteWriter(out).bytes(mac);
  return out;
}

bool RelayWire::bindIsAuthentic(const RelayDatagram& bind, const Key& bindKey) {
  return bind.type == RelayMessage::Bind && RelayKeys::verify(bindKey, bind.signedBytes, bind.mac);
}

std::vector<uint8_t> RelayWire::bindAck(uint32_t index, uint64_t counter, const AllocationId& allocation,
                                        const ConnectionData& connection, const Key& bindKey, Aead hopCipher) {
  std::vector<uint8_t> out = header(RelayMessage::BindAck);
  ByteWriter(out).u32be(index).u64be(counter).u8(static_cast<uint8_t>(hopCipher));
  const Mac mac = RelayKeys::mac(bindKey, ackMessage(out, allocation, connection));
  ByteWriter(out).bytes(mac);
  return out;
}

bool RelayWire::bindAckIsAuthentic(const RelayDatagram& ack, const AllocationId& allocation,
                                   const ConnectionData& connection, const Key& bindKey) {
  // The ack carries neither allocation id nor connection data, so the caller supplies those of the
  // slot it bound.
  return ack.type == RelayMessage::BindAck &&
         RelayKeys::verify(bindKey, ackMessage(ack.signedBytes, allocation, connection), ack.mac);
}

void RelayWire::data(uint32_t peer, std::span<const uint8_t> payload, RelayHop& hop, std::vector<uint8_t>& out) {
  // clear keeps the capacity, so a reused buffer need not allocate again. payload must not point
  // into out, which is overwritten.
  out.clear();
  out.reserve(kDataHeaderBytes + payload.size() + kHopTrailerBytes);
  ByteWriter(out).u8(kWireVersion).u8(static_cast<uint8_t>(RelayMessage::Data)).u32be(peer).bytes(payload);
  hop.sign(out);
}

// Data and Deliver lay out their first six bytes alike, so only type and index change, and the
// returned length cuts off the trailer: 100 bytes become 76. The rewrite spoils the hop tag, so
// the tag must be checked before this call. Under 30 bytes it returns 0 and changes nothing.
size_t RelayWire::toDeliver(std::span<uint8_t> data, uint32_t source) {
  if (data.size() < kDataHeaderBytes + kHopTrailerBytes) return 0;
  data[1] = static_cast<uint8_t>(RelayMessage::Deliver);
  ByteWriter::storeU32be(data, kHeaderBytes, source);
  return data.size() - kHopTrailerBytes;
}

std::vector<uint8_t> RelayWire::signal(RelayMessage type, RelayHop& hop) {
  std::vector<uint8_t> out = header(type);
  hop.sign(out);
  return out;
}

std::vector<uint8_t> RelayWire::peerSignal(RelayMessage type, uint32_t peer, RelayHop& hop) {
  std::vector<uint8_t> out = header(type);
  ByteWriter(out).u32be(peer);
  hop.sign(out);
  return out;
}

}  // namespace engine::relay
