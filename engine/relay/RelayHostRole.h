#pragma once
// The host side of a relay driver (a server over the allocation's host
// slot): a link per client slot, each made by the client's Hello and
// answered with a Welcome. The host derives each client's handshake key
// from the allocation key and the index the relay stamps on the client's
// datagrams.
//
// The bind is awaited in poll: until the relay acknowledges it nothing can
// arrive, and when it has not within the wait (min(timeout, 5 s)) the start
// has failed (failure() says why) and the binding is released. A client is
// Connected once its handshake arrived, and Disconnected when it leaves, is
// silent for the timeout, or its slot ends; when the relay ends the
// allocation, every client is Disconnected.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/TransportDriver.h"
#include "engine/relay/ChannelLayer.h"
#include "engine/relay/PeerLink.h"
#include "engine/relay/RelayBinding.h"
#include "engine/relay/SecureSession.h"

namespace engine::relay {

struct RelayRoleSettings {
  LinkMode mode = LinkMode::Dtls;
  AllocationId allocation{};
  ConnectionData hostConnection{};
  Key key{};  // the host's: the allocation key; a client's: its slot key
  size_t maxConnections = 16;
  double timeout = 10;  // seconds
  ChannelSettings channel;
};

class RelayHostRole {
 public:
  RelayHostRole(const RelayRoleSettings& settings, RelayBinding& binding, RelayDriverStats& stats);
  ~RelayHostRole();
  RelayHostRole(const RelayHostRole&) = delete;
  RelayHostRole& operator=(const RelayHostRole&) = delete;

  void poll(std::vector<TransportEvent>& events);
  bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet);
  void flush();
  void disconnect(PeerId peer);
  // Says goodbye to every client.
  void close();

  // Why the start failed, once it has.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void take(const RelayDatagram& datagram, std::vector<TransportEvent>& events);
  void takeFromClient(uint32_t from, std::span<const uint8_t> payload, std::vector<TransportEvent>& events);
  void deliver(PeerLink& link, std::span<const uint8_t> payload, std::vector<TransportEvent>& events);
  void lose(uint32_t index, std::vector<TransportEvent>& events);
  LinkContext context(uint32_t clientIndex) const;

  const RelayRoleSettings& settings_;
  RelayBinding& binding_;
  RelayDriverStats& stats_;
  std::optional<std::string> failure_;
  bool ended_ = false;
  std::map<uint32_t, PeerLink> links_;  // by the client's slot index
  std::map<PeerId, uint32_t> peers_;
  PeerId nextPeer_ = 1;
};

}  // namespace engine::relay
