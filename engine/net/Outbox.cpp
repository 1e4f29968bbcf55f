/*
 * Packs messages into packets per peer and delivery until sendAll hands them to the driver. Each
 * add encodes its message once into scratch_, and append copies those bytes into the open packet
 * of each peer.
 */
#include "engine/net/Outbox.h"

namespace engine {
namespace {

size_t softLimit(Delivery delivery) {
  return delivery == Delivery::ReliableOrdered ? Outbox::kReliableSoftLimit : Outbox::kUnreliableSoftLimit;
}

}  // namespace

void Outbox::add(PeerId peer, Delivery delivery, const wire::Message& message) {
  add(std::span<const PeerId>(&peer, 1), delivery, message);
}

void Outbox::add(std::span<const PeerId> peers, Delivery delivery, const wire::Message& message) {
  if (peers.empty()) return;
  scratch_.clear();
  wire::encodeMessage(scratch_, message);
  for (PeerId peer : peers) append(peer, delivery, scratch_.view());
}

void Outbox::append(PeerId peer, Delivery delivery, std::span<const uint8_t> encoded) {
  Stream& stream = peers_[peer][static_cast<size_t>(delivery)];
  // Checked before appending: with 1000 bytes open on an unreliable stream, a 150-byte message
  // would make 1150, over 1100, so the packet closes and the message starts the next one.
  if (!stream.open.empty() && stream.open.size() + encoded.size() > softLimit(delivery)) {
    stream.closed.push_back(stream.open.take());
  }
  if (stream.open.empty()) wire::beginPacket(stream.open);
  stream.open.bytes(encoded);
}

void Outbox::sendAll(TransportDriver& driver, NetworkStats& stats) {
  for (auto& [peer, streams] : peers_) {
    for (size_t d = 0; d < 2; ++d) {
      Stream& stream = streams[d];
      if (!stream.open.empty()) stream.closed.push_back(stream.open.take());
      for (const auto& packet : stream.closed) {
        // A packet the driver does not accept is neither counted nor kept for another try.
        if (driver.send(peer, static_cast<Delivery>(d), packet)) {
          ++stats.packetsSent;
          stats.bytesSent += packet.size();
        }
      }
    }
  }
  peers_.clear();
}

}  // namespace engine
