#pragma once
// Messages waiting to leave at the end of a frame, packed into packets per
// peer and delivery. A packet is closed once it passes a soft size (about
// one datagram for unreliable packets, so that they are never fragmented);
// a single larger message travels alone.
//
// Values and poses of a tick are gathered per peer and delivery into one
// State message (one record per object, its values and pose together), sent
// after the other messages of the frame, split only where a packet fills.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/bytes/ByteWriter.h"
#include "engine/net/NetworkConfig.h"
#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class Outbox {
 public:
  static constexpr size_t kReliableSoftLimit = 16 * 1024;
  static constexpr size_t kUnreliableSoftLimit = 1100;

  void add(PeerId peer, Delivery delivery, const wire::Message& message);
  // Adds one message, encoded once, for several peers.
  void add(std::span<const PeerId> peers, Delivery delivery, const wire::Message& message);
  // Adds changed values, or a pose, of one object to the State of tick `stamp`.
  void addValues(std::span<const PeerId> peers, Delivery delivery, uint32_t stamp, uint64_t objectId,
                 const std::vector<wire::ValueEntry>& values);
  void addPose(std::span<const PeerId> peers, Delivery delivery, uint32_t stamp, uint64_t objectId,
               const wire::PoseParts& pose);
  bool empty() const {
    for (const auto& [peer, streams] : peers_) {
      if (!streams[0].empty() || !streams[1].empty()) return false;
    }
    return true;
  }

  // Hands every packet to the driver (counting them) and empties the box.
  void sendAll(TransportDriver& driver, NetworkStats& stats);

 private:
  struct Stream {
    std::vector<std::vector<uint8_t>> closed;
    ByteWriter open;
    wire::State state;  // this tick's records, not encoded yet
    std::unordered_map<uint64_t, size_t> recordOf;  // object id -> its record in `state`
    bool empty() const { return closed.empty() && open.empty() && state.objects.empty(); }
  };
  void append(Stream& stream, Delivery delivery, std::span<const uint8_t> encoded);
  // The record of the object in the stream's State for `stamp`.
  wire::ObjectState& record(Stream& stream, Delivery delivery, uint32_t stamp, uint64_t objectId);
  // Encodes the pending State, in as many messages as the packets need.
  void encodeState(Stream& stream, Delivery delivery);

  std::map<PeerId, std::array<Stream, 2>> peers_;
  ByteWriter scratch_;
};

}  // namespace engine
