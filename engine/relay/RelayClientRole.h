#pragma once
// The client side of a relay driver (a join allocation's slot): once the
// relay acknowledges the bind, a Hello to the host, sent again until its
// Welcome arrives; then the one link to the host (the server's peer, id 1).
// The handshake is keyed by this slot's own key, so only the host (who can
// derive it) can answer it.
//
// The server's peer becomes Connected, or Disconnected when the relay or
// the host did not answer within the timeout, the host left or went silent
// for the timeout, or the relay ended the slot.

#include <optional>
#include <vector>

#include "engine/net/TransportDriver.h"
#include "engine/relay/PeerLink.h"
#include "engine/relay/RelayBinding.h"
#include "engine/relay/RelayHostRole.h"

namespace engine::relay {

class RelayClientRole {
 public:
  static constexpr PeerId kServerPeer = 1;

  RelayClientRole(const RelayRoleSettings& settings, RelayBinding& binding, RelayDriverStats& stats);
  ~RelayClientRole();
  RelayClientRole(const RelayClientRole&) = delete;
  RelayClientRole& operator=(const RelayClientRole&) = delete;

  void poll(std::vector<TransportEvent>& events);
  bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet);
  void flush();
  // Says goodbye to the host.
  void close();

 private:
  void take(const RelayDatagram& datagram, std::vector<TransportEvent>& events);
  void takeFromHost(std::span<const uint8_t> payload, std::vector<TransportEvent>& events);
  // The session is over: the binding is released and the server's peer
  // Disconnected.
  void end(std::vector<TransportEvent>& events);
  void sendHello();

  const RelayRoleSettings& settings_;
  RelayBinding& binding_;
  RelayDriverStats& stats_;
  Key handshakeKey_{};
  std::optional<PeerLink> link_;
  double lastHelloSent_ = 0;
};

}  // namespace engine::relay
