#include "engine/relay/RelayHop.h"

#include "engine/relay/BigEndianWriter.h"

namespace engine::relay {

RelayHop::RelayHop(const Key& bindKey, uint64_t session) : active_(true), session_(session) {
  std::vector<uint8_t> label{'h', 'o', 'p'};
  BigEndianWriter(label).u64(session);
  key_ = RelayKeys::keyFor(bindKey, label);
}

RelayHop::~RelayHop() { RelayKeys::wipe(key_); }

void RelayHop::sign(std::vector<uint8_t>& datagram) {
  BigEndianWriter(datagram).u64(nextSequence_++);
  const Tag tag = RelayKeys::tag(key_, datagram);
  BigEndianWriter(datagram).bytes(tag);
}

bool RelayHop::admit(const RelayDatagram& datagram) {
  if (!active_ || !datagram.hasTrailer() || !received_.fresh(datagram.sequence) ||
      !RelayKeys::verifyTag(key_, datagram.signedBytes, datagram.mac)) {
    return false;
  }
  received_.accept(datagram.sequence);
  return true;
}

}  // namespace engine::relay
