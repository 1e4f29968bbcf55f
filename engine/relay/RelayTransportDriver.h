#pragma once
// The socket layer of a session carried by the relay service: one UDP
// socket to the relay, bound to a slot of an allocation, and a link to each
// peer inside relay datagrams (engine/relay/RelayWire.h). Each link has its
// own channel layer for the two deliveries (ChannelLayer.h) and, for "dtls",
// its own encrypted session (SecureSession.h); the relay only ever sees
// ciphertext. (ENet is not used here: it owns its socket and sends to peer
// addresses itself, so its datagrams cannot be framed for the relay or
// encrypted; the channel layer gives the same two deliveries.)
//
// Server (the allocation's host): startServer binds the host slot and waits
// for the relay's acknowledgement (at most min(timeout, 5 s)); it fails when
// the relay does not accept the bind (an unknown or expired allocation, a
// wrong key). A client is Connected once its handshake arrived, and
// Disconnected when it leaves, is silent for the timeout, or its slot ends.
// If the relay ends the allocation, every client is Disconnected.
//
// Client (a join allocation): startClient returns at once; binding and the
// handshake follow during poll, and the server's peer (id 1) becomes
// Connected, or Disconnected when the relay or host did not answer within
// the timeout, the host left, or the relay ended the allocation.
//
// Datagrams that do not come from the relay's address, or do not open under
// the link's keys, are dropped and counted.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/TransportDriver.h"
#include "engine/relay/PeerLink.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/SecureSession.h"
#include "engine/relay/SocketAddress.h"
#include "engine/relay/UdpSocket.h"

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
};

struct RelayDriverStats {
  uint64_t datagramsSent = 0;
  uint64_t datagramsReceived = 0;
  uint64_t droppedForeign = 0;      // not from the relay's address
  uint64_t droppedMalformed = 0;    // not a relay datagram, or one that makes no sense here
  uint64_t droppedUnauthentic = 0;  // failed authentication, a replay, or of no known link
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
  bool bound() const { return state_ == State::Bound; }

 private:
  enum class State { Idle, Binding, Bound, Ended };

  bool open(std::string& error);
  void sendBind(double now);
  void sendToRelay(std::span<const uint8_t> datagram);
  void receiveAll(double now, std::vector<TransportEvent>& events);
  void handle(std::span<const uint8_t> datagram, double now, std::vector<TransportEvent>& events);
  void takeBindAck(const relay::RelayDatagram& ack, double now);
  void takeHostData(uint32_t from, std::span<const uint8_t> payload, double now, std::vector<TransportEvent>& events);
  void takeClientData(std::span<const uint8_t> payload, double now, std::vector<TransportEvent>& events);
  void deliver(relay::PeerLink& link, std::span<const uint8_t> payload, double now, std::vector<TransportEvent>& events);
  void runTimers(double now, std::vector<TransportEvent>& events);
  void sendLinks(double now);
  // Drops a link, raising Disconnected when it had connected.
  void lose(uint32_t index, std::vector<TransportEvent>& events);
  // The client's session is over: Disconnected for the server, socket closed.
  void endClient(std::vector<TransportEvent>& events);
  relay::LinkContext context(uint32_t clientIndex) const;
  double now() const;

  RelayDriverSettings settings_;
  relay::ChannelSettings channel_;
  relay::Key bindKey_{};
  relay::Key handshakeKey_{};  // a client's own (the host derives one per client)
  relay::RelayHop hop_;        // of this start's binding
  uint64_t session_ = 0;       // names this start in its binds
  std::optional<relay::UdpSocket> socket_;
  relay::SocketAddress relay_;
  State state_ = State::Idle;
  bool server_ = false;
  uint32_t index_ = 0;  // this peer's slot once bound
  uint64_t firstBindCounter_ = 0;
  uint64_t bindCounter_ = 0;
  double startedAt_ = 0;
  double lastBindSent_ = 0;
  double lastHelloSent_ = 0;
  double lastRelaySend_ = 0;
  std::map<uint32_t, relay::PeerLink> links_;  // by the other side's slot index
  std::map<PeerId, uint32_t> peers_;
  PeerId nextPeer_ = 1;
  std::vector<uint8_t> buffer_;
  std::vector<relay::ChannelPacket> packets_;
  std::vector<std::vector<uint8_t>> outgoing_;
  RelayDriverStats stats_;
};

}  // namespace engine
