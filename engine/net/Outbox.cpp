#include "engine/net/Outbox.h"

#include <iterator>

namespace engine {
namespace {

size_t softLimit(Delivery delivery) {
  return delivery == Delivery::ReliableOrdered ? Outbox::kReliableSoftLimit : Outbox::kUnreliableSoftLimit;
}

// Type, a stamp and a count of up to five bytes each.
constexpr size_t kStateHeaderBytes = 11;

}  // namespace

void Outbox::add(PeerId peer, Delivery delivery, const wire::Message& message) {
  add(std::span<const PeerId>(&peer, 1), delivery, message);
}

void Outbox::add(std::span<const PeerId> peers, Delivery delivery, const wire::Message& message) {
  if (peers.empty()) return;
  scratch_.clear();
  wire::encodeMessage(scratch_, message);
  for (PeerId peer : peers) append(peers_[peer][static_cast<size_t>(delivery)], delivery, scratch_.view());
}

void Outbox::addValues(std::span<const PeerId> peers, Delivery delivery, uint32_t stamp, uint64_t objectId,
                       const std::vector<wire::ValueEntry>& values) {
  for (PeerId peer : peers) {
    auto& entries = record(peers_[peer][static_cast<size_t>(delivery)], delivery, stamp, objectId).values;
    entries.insert(entries.end(), values.begin(), values.end());
  }
}

void Outbox::addPose(std::span<const PeerId> peers, Delivery delivery, uint32_t stamp, uint64_t objectId,
                     const wire::PoseParts& pose) {
  for (PeerId peer : peers) {
    Stream& stream = peers_[peer][static_cast<size_t>(delivery)];
    wire::ObjectState* target = &record(stream, delivery, stamp, objectId);
    // A second pose of the object (another of its transforms) takes a record of its own.
    if (target->pose) {
      stream.state.objects.push_back({objectId, {}, {}});
      target = &stream.state.objects.back();
    }
    target->pose = pose;
  }
}

wire::ObjectState& Outbox::record(Stream& stream, Delivery delivery, uint32_t stamp, uint64_t objectId) {
  if (!stream.state.objects.empty() && stream.state.stamp != stamp) encodeState(stream, delivery);
  stream.state.stamp = stamp;
  auto& objects = stream.state.objects;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (it->objectId == objectId) return *it;
  }
  objects.push_back({objectId, {}, {}});
  return objects.back();
}

void Outbox::encodeState(Stream& stream, Delivery delivery) {
  auto& objects = stream.state.objects;
  const size_t room = softLimit(delivery) - 1;  // after the packet header
  size_t begin = 0;
  while (begin < objects.size()) {
    // As many records as fill a packet; at least one.
    size_t bytes = kStateHeaderBytes;
    size_t end = begin;
    while (end < objects.size() && end - begin < wire::kMaxEntries) {
      const size_t size = wire::encodedSize(objects[end]);
      if (end > begin && bytes + size > room) break;
      bytes += size;
      ++end;
    }
    wire::State chunk{stream.state.stamp, {}};
    chunk.objects.assign(std::make_move_iterator(objects.begin() + static_cast<long>(begin)),
                         std::make_move_iterator(objects.begin() + static_cast<long>(end)));
    scratch_.clear();
    wire::encodeMessage(scratch_, chunk);
    append(stream, delivery, scratch_.view());
    begin = end;
  }
  objects.clear();
}

void Outbox::append(Stream& stream, Delivery delivery, std::span<const uint8_t> encoded) {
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
      if (!stream.state.objects.empty()) encodeState(stream, static_cast<Delivery>(d));
      if (!stream.open.empty()) stream.closed.push_back(stream.open.take());
      for (const auto& packet : stream.closed) {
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
