#pragma once
// The socket layer of a session carried by the relay service: one UDP
// socket to the relay, bound to a slot of an allocation, and a link to each
// peer inside relay datagrams (engine/relay/RelayWire.h). Each link has its
// own channel layer for the two deliveries (ChannelLayer.h) and its own
// secure session (SecureSession.h: authenticated in both connection types,
// encrypted in "dtls", where the relay only ever sees ciphertext). (ENet is not used here: it owns its socket and sends to peer
// addresses itself, so its datagrams cannot be framed for the relay or
// encrypted; the channel layer gives the same two deliveries.)
//
// The roles are apart, as the network framework's are: RelayHostRole.h (a
// server on the allocation's host slot) and RelayClientRole.h (a client on a
// join allocation's slot), each on a RelayBinding.h (the socket, the bind,
// the hop). Neither start blocks: startServer and startClient open the
// socket and send the bind, and fail only when that cannot be done; the
// acknowledgement is awaited in poll. A host whose bind the relay does not
// accept within min(timeout, 5 s) has failed to start: `startFailed` is
// called with why (SetRelayServerData has the network manager log it as a
// failed start and shut the session down), and the driver goes quiet.
//
// Datagrams that do not come from the relay's address, or do not open under
// the link's keys, are dropped and counted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/TransportDriver.h"
#include "engine/relay/RelayBinding.h"
#include "engine/relay/RelayClientRole.h"
#include "engine/relay/RelayClock.h"
#include "engine/relay/RelayHostRole.h"

namespace engine {

struct RelayDriverSettings {
  std::string relayHost;       // the relay endpoint of the chosen connection type
  uint16_t relayPort = 0;
  relay::LinkMode mode = relay::LinkMode::Dtls;
  bool hostsAllocation = true;  // the host's allocation (server) or a join allocation (client)
  relay::AllocationId allocation{};
  relay::ConnectionData connection{};      // this peer's slot
  relay::ConnectionData hostConnection{};  // the host's slot (the own one on the host)
  relay::Key key{};                        // the slot's key (the host's is the allocation key)
  size_t maxConnections = 16;              // clients a server accepts at once
  size_t maxPacketBytes = 256 * 1024;      // larger packets are refused both ways
  uint32_t timeoutMs = 10000;              // silence after which a peer counts as lost
  // The time the driver runs on (the system's when none).
  std::shared_ptr<const relay::RelayClock> clock;
  // A host's start failed after it returned (the relay refused the bind or
  // never answered); called once, from poll, with why and a token that
  // expires when the driver is closed.
  std::function<void(const std::string& why, std::weak_ptr<const bool> running)> startFailed;
};

class RelayTransportDriver : public TransportDriver {
 public:
  explicit RelayTransportDriver(RelayDriverSettings settings);
  ~RelayTransportDriver() override;
  RelayTransportDriver(const RelayTransportDriver&) = delete;
  RelayTransportDriver& operator=(const RelayTransportDriver&) = delete;

  bool startServer(std::string& error) override;
  bool startClient(std::string& error) override;
  void poll(std::vector<TransportEvent>& events) override;
  bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) override;
  void flush() override;
  void disconnect(PeerId peer) override;
  void close() override;
  uint16_t localPort() const override;

  const RelayDriverStats& stats() const { return stats_; }
  // The slot is bound at the relay.
  bool bound() const { return binding_.bound(); }

 private:
  std::shared_ptr<const relay::RelayClock> clock_;
  RelayDriverSettings settings_;
  relay::RelayRoleSettings role_;
  RelayDriverStats stats_;
  relay::RelayBinding binding_;
  std::unique_ptr<relay::RelayHostRole> host_;
  std::unique_ptr<relay::RelayClientRole> client_;
  bool failureReported_ = false;
  std::shared_ptr<const bool> running_;
};

}  // namespace engine
