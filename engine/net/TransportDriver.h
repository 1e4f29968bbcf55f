#pragma once
// The socket layer under the networked-object framework: one server that
// accepts peers, or one client connected to a server, exchanging packets on
// two deliveries. The direct UDP driver (EnetDriver) is the default; another
// driver (a relay connection, an in-memory pair in tests) plugs in through
// NetworkTransport::setDriverFactory.
//
// A driver is used from the main thread only. poll() never blocks.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// How a packet travels. Reliable-ordered packets arrive once, in order;
// unreliable-sequenced ones may be lost, and one older than a packet already
// delivered on that delivery is discarded.
enum class Delivery : uint8_t { ReliableOrdered, UnreliableSequenced };

using PeerId = uint32_t;

struct TransportEvent {
  enum class Type : uint8_t { Connected, Disconnected, Data };
  Type type = Type::Data;
  PeerId peer = 0;
  Delivery delivery = Delivery::ReliableOrdered;
  std::vector<uint8_t> data;  // Data only
};

class TransportDriver {
 public:
  virtual ~TransportDriver() = default;

  // Starts accepting peers. False, with the reason in `error`, when the
  // socket cannot be opened (a port in use, an unknown address).
  virtual bool startServer(std::string& error) = 0;
  // Starts connecting to the server. The outcome arrives later as Connected
  // (for the server's peer) or Disconnected.
  virtual bool startClient(std::string& error) = 0;

  // Sends what is queued and appends what happened since the last poll.
  virtual void poll(std::vector<TransportEvent>& events) = 0;
  // Queues a packet for a connected peer; false when the peer is unknown or
  // the packet is refused.
  virtual bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) = 0;
  // Sends everything queued now.
  virtual void flush() = 0;
  // Ends one peer's connection; the peer is told. No further events come
  // from it, not even Disconnected.
  virtual void disconnect(PeerId peer) = 0;
  // Tells every peer at once and releases the socket. No events follow.
  virtual void close() = 0;

  // The local port the socket is bound to (0 when not applicable).
  virtual uint16_t localPort() const = 0;
};

}  // namespace engine
