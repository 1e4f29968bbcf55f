/*
 * Joins one peer's secure session to its channel layer. Incoming payloads are opened into frames,
 * and the channel turns those into packets; outgoing frames are sealed one by one and wrapped as
 * signed relay datagrams.
 */
#include "engine/relay/PeerLink.h"

#include "engine/relay/RelayWire.h"

namespace engine::relay {

PeerLink::PeerLink(PeerId id, uint32_t remoteIndex, SecureSession session, const ChannelSettings& settings,
                   double now)
    : id_(id), remoteIndex_(remoteIndex), session_(std::move(session)), channel_(settings), lastHeard_(now) {}

PeerLink::Intake PeerLink::take(std::span<const uint8_t> payload, double now, std::vector<ChannelPacket>& out) {
  if (!session_.open(payload, frames_)) return Intake::Dropped;
  // Set only once the payload has opened, so a forged or replayed datagram cannot hold off a
  // timeout that reads lastHeard().
  lastHeard_ = now;
  return channel_.receive(frames_, now, out) ? Intake::Taken : Intake::Broken;
}

PeerLink::Intake PeerLink::deliver(std::span<const uint8_t> payload, double now, std::vector<TransportEvent>& events) {
  packets_.clear();
  const Intake intake = take(payload, now, packets_);
  // Runs whatever the intake was, so packets appended before the channel found a payload Broken
  // still become events.
  for (auto& packet : packets_) {
    events.push_back({TransportEvent::Type::Data, id_, packet.delivery, std::move(packet.data)});
  }
  return intake;
}

void PeerLink::collect(double now, RelayHop& hop, std::vector<std::vector<uint8_t>>& datagrams) {
  pending_.clear();
  channel_.collect(now, pending_);
  for (const auto& frames : pending_) {
    session_.seal(frames, sealed_);
    datagrams.push_back(wrap(sealed_, hop));
  }
}

std::vector<uint8_t> PeerLink::wrap(std::span<const uint8_t> payload, RelayHop& hop) const {
  std::vector<uint8_t> datagram;
  RelayWire::data(remoteIndex_, payload, hop, datagram);
  return datagram;
}

}  // namespace engine::relay
