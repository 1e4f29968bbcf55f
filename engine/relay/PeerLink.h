#pragma once
// One host-client link of a relay driver: its security session, its channel
// layer, and when the other side was last heard from.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/TransportDriver.h"
#include "engine/relay/ChannelLayer.h"
#include "engine/relay/RelayHop.h"
#include "engine/relay/SecureSession.h"

namespace engine::relay {

class PeerLink {
 public:
  // `remoteIndex` is the other side's slot (the host's is 0); `now` counts as heard.
  PeerLink(PeerId id, uint32_t remoteIndex, SecureSession session, const ChannelSettings& settings, double now);

  PeerId id() const { return id_; }
  uint32_t remoteIndex() const { return remoteIndex_; }
  SecureSession& session() { return session_; }
  ChannelLayer& channel() { return channel_; }
  double lastHeard() const { return lastHeard_; }

  // The Connected event was raised for this link.
  bool connected = false;

  enum class Intake {
    Taken,    // opened; its packets were appended
    Dropped,  // not authentic, a replay, or before the handshake: ignored
    Broken,   // authentic but against the protocol: the link must end
  };
  // Takes a Plain or Sealed payload from the other side.
  Intake take(std::span<const uint8_t> payload, double now, std::vector<ChannelPacket>& out);
  // The same, the packets appended as this link's Data events.
  Intake deliver(std::span<const uint8_t> payload, double now, std::vector<TransportEvent>& events);
  // A Connected or Disconnected event of this link.
  TransportEvent event(TransportEvent::Type type) const { return {type, id_, Delivery::ReliableOrdered, {}}; }

  // The relay datagrams (sealed, addressed to the other side, signed for
  // the relay by `hop`) due at `now`.
  void collect(double now, RelayHop& hop, std::vector<std::vector<uint8_t>>& datagrams);
  // A relay datagram carrying `payload` as it is (a Hello or Welcome).
  std::vector<uint8_t> wrap(std::span<const uint8_t> payload, RelayHop& hop) const;

 private:
  PeerId id_;
  uint32_t remoteIndex_;
  SecureSession session_;
  ChannelLayer channel_;
  double lastHeard_;
  std::vector<uint8_t> frames_;
  std::vector<uint8_t> sealed_;
  std::vector<std::vector<uint8_t>> pending_;
  std::vector<ChannelPacket> packets_;
};

}  // namespace engine::relay
