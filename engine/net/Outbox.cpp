/*
 * Gathers messages, values and poses per peer and delivery, and packs them into packets that
 * sendAll hands to the driver. Messages go into the open packet at once, while state records wait
 * in the stream, merged per object, until the stamp changes or sendAll runs; a message added after
 * them can therefore travel ahead. scratch_ is one shared encoding buffer, so its contents last
 * only until the next encode.
 */
#include "engine/net/Outbox.h"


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
      // push_back may move the records, so the pointer is taken again. recordOf then names the
      // newest record, where a further pose or value of the object will look.
      target = &stream.state.objects.back();
      stream.recordOf[objectId] = stream.state.objects.size() - 1;
    }
    target->pose = pose;
  }
}

// A stream gathers records of a single stamp, so a new stamp first encodes what waits. The
// returned reference holds only until another record is added.
wire::ObjectState& Outbox::record(Stream& stream, Delivery delivery, uint32_t stamp, uint64_t objectId) {
  if (!stream.state.objects.empty() && stream.state.stamp != stamp) encodeState(stream, delivery);
  stream.state.stamp = stamp;
  auto& objects = stream.state.objects;
  const auto [it, added] = stream.recordOf.try_emplace(objectId, objects.size());
  if (added) objects.push_back({objectId, {}, {}});
  return objects[it->second];
}

void Outbox::encodeState(Stream& stream, Delivery delivery) {
  auto& objects = stream.state.objects;
  const size_t room = softLimit(delivery) - 1;  // after the packet header
  scratch_.clear();
  wire::encodeState(scratch_, stream.state.stamp, objects);
  size_t begin = objects.size();
  // A lone record goes out whatever its size, since records are not split; more than kMaxEntries
  // records are divided even when their bytes would fit.
  if (objects.size() <= wire::kMaxEntries && (scratch_.size() <= room || objects.size() == 1)) {
    append(stream, delivery, scratch_.view());  // the usual case: all of it fits a packet
  } else {
    begin = 0;
  }
  while (begin < objects.size()) {
    // As many records as fill a packet; at least one.
    size_t bytes = kStateHeaderBytes;
    size_t end = begin;
    while (end < objects.size() && end - begin < wire::kMaxEntries) {
      const size_t size = wire::encodedSize(objects[end]);
      // With room for 100 bytes and three records of 40, 11 + 40 + 40 = 91 fits; the third would
      // make 131, so it starts the next state message.
      if (end > begin && bytes + size > room) break;
      bytes += size;
      ++end;
    }
    scratch_.clear();
    wire::encodeState(scratch_, stream.state.stamp, std::span(objects).subspan(begin, end - begin));
    append(stream, delivery, scratch_.view());
    begin = end;
  }
  objects.clear();
  stream.recordOf.clear();
}

void Outbox::append(Stream& stream, Delivery delivery, std::span<const uint8_t> encoded) {
  // An empty packet takes anything, so one message above the soft limit still travels, in a packet
  // of its own.
  if (!stream.open.empty() && stream.open.size() + encoded.size() > softLimit(delivery)) {
    stream.closed.push_back(stream.open.take());
  }
  if (stream.open.empty()) wire::beginPacket(stream.open);
  stream.open.bytes(encoded);
}

void Outbox::sendAll(TransportDriver& driver, NetworkStats& stats) {
  // Streams are kept (with their buffers) for the peers that had something this frame.
  std::erase_if(peers_, [](const auto& entry) { return entry.second[0].empty() && entry.second[1].empty(); });
  for (auto& [peer, streams] : peers_) {
    for (size_t d = 0; d < 2; ++d) {
      Stream& stream = streams[d];
      // Waiting records are encoded before the open packet is closed; the other order would leave
      // the last of them behind in a new open packet.
      if (!stream.state.objects.empty()) encodeState(stream, static_cast<Delivery>(d));
      if (!stream.open.empty()) stream.closed.push_back(stream.open.take());
      for (const auto& packet : stream.closed) {
        if (driver.send(peer, static_cast<Delivery>(d), packet)) {
          ++stats.packetsSent;
          stats.bytesSent += packet.size();
        }
      }
      stream.closed.clear();
    }
  }
}

}  // namespace engine
