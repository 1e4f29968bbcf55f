#include "engine/relay/RelayHop.h"

#include <array>

#include "engine/bytes/ByteWriter.h"

namespace engine::relay {

namespace {

std::array<uint8_t, 12> nonceOf(HopSide direction, uint64_t sequence) {
  std::array<uint8_t, 12> nonce{};
  nonce[0] = static_cast<uint8_t>(direction);
  ByteWriter::storeU64be(nonce, 4, sequence);
  return nonce;
}

HopSide other(HopSide side) { return side == HopSide::Peer ? HopSide::Relay : HopSide::Peer; }

}  // namespace

RelayHop::RelayHop(const Key& bindKey, uint64_t session, HopSide side)
    : active_(true), side_(side), session_(session) {
  std::vector<uint8_t> label{'h', 'o', 'p'};
  ByteWriter(label).u64be(session);
  key_ = RelayKeys::keyFor(bindKey, label);
}

RelayHop::~RelayHop() { RelayKeys::wipe(key_); }

void RelayHop::sign(std::vector<uint8_t>& datagram) {
  const uint64_t sequence = nextSequence_++;
  ByteWriter(datagram).u64be(sequence);
  const Tag tag = RelayKeys::nonceTag(key_, nonceOf(side_, sequence), datagram);
  ByteWriter(datagram).bytes(tag);
}

bool RelayHop::admit(const RelayDatagram& datagram) {
  if (!active_ || !datagram.hasTrailer() || !received_.fresh(datagram.sequence) ||
      !RelayKeys::verifyNonceTag(key_, nonceOf(other(side_), datagram.sequence), datagram.signedBytes, datagram.mac)) {
    return false;
  }
  received_.accept(datagram.sequence);
  return true;
}

}  // namespace engine::relay
