#pragma once
// Messages waiting to leave at the end of a frame, packed into packets per
// peer and delivery. A packet is closed once it passes a soft size (about
// one datagram for unreliable packets, so that they are never fragmented);
// a single larger message travels alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/net/ByteWriter.h"
#include "engine/net/NetworkConfig.h"
#include "engine/net/TransportDriver.h"
#include "engine/net/Wire.h"

namespace engine {

class Outbox {
 public:
  static constexpr size_t kReliableSoftLimit = 16 * 1024;
  static constexpr size_t kUnreliableSoftLimit = 1100;

  void add(PeerId peer, Delivery delivery, const wire::Message& message);
  // Adds one message, encoded once, for several peers.
  void add(std::span<const PeerId> peers, Delivery delivery, const wire::Message& message);
  bool empty() const { return peers_.empty(); }

  // Hands every packet to the driver (counting them) and empties the box.
  void sendAll(TransportDriver& driver, NetworkStats& stats);

 private:
  struct Stream {
    std::vector<std::vector<uint8_t>> closed;
    ByteWriter open;
  };
  void append(PeerId peer, Delivery delivery, std::span<const uint8_t> encoded);

  std::map<PeerId, std::array<Stream, 2>> peers_;
  ByteWriter scratch_;
};

}  // namespace engine
