#pragma once
// A relay driver's own slot: the UDP socket to the relay, the bind (sent
// again until the relay acknowledges it), the hop that signs everything
// after it, and the keep-alive. Both roles of the driver sit on one.
//
// Binds of one start share a random session (RelayWire.h), so a retried
// bind keeps the relay's hop key; the counters rise from the wall clock.
// Datagrams not from the relay's address, or malformed, are dropped and
// counted here; the rest go to the role.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/relay/PeerLink.h"
#include "engine/relay/RelayClock.h"
#include "engine/relay/RelayHop.h"
#include "engine/relay/RelayKeys.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/SocketAddress.h"
#include "engine/relay/UdpSocket.h"

namespace engine {

struct RelayDriverStats {
  uint64_t datagramsSent = 0;
  uint64_t datagramsReceived = 0;
  uint64_t droppedForeign = 0;      // not from the relay's address
  uint64_t droppedMalformed = 0;    // not a relay datagram, or one that makes no sense here
  uint64_t droppedUnauthentic = 0;  // failed authentication, a replay, or of no known link
  uint64_t refusedOtherVersion = 0;  // a peer's payload of another version of the session layer
};

namespace relay {

class RelayBinding {
 public:
  RelayBinding(const RelayClock& clock, const AllocationId& allocation, const ConnectionData& connection,
               const Key& slotKey, RelayDriverStats& stats);
  ~RelayBinding();
  RelayBinding(const RelayBinding&) = delete;
  RelayBinding& operator=(const RelayBinding&) = delete;

  // Opens the socket and sends the first bind; false (with why) when the
  // relay's address does not resolve or no socket opens.
  bool open(const std::string& host, uint16_t port, std::string& error);
  bool isOpen() const { return socket_.has_value(); }
  bool bound() const { return bound_; }
  // This peer's slot index, once bound.
  uint32_t index() const { return index_; }
  double openedAt() const { return openedAt_; }
  double now() const { return clock_.now(); }

  // Takes every datagram waiting: bind acknowledgements here, the rest
  // (parsed) to `take`.
  void receive(const std::function<void(const RelayDatagram&)>& take);
  // When the batch of datagrams being taken was received (one clock read a batch).
  double receivedAt() const { return receivedAt_; }
  // Sends the bind again when it is due (while not bound), and a Ping when
  // nothing went to the relay for a while (once bound).
  void runTimers();

  void send(std::span<const uint8_t> datagram);
  // What is due on `link`, sealed and signed.
  void sendLink(PeerLink& link);
  // Tells the other side of `link` the link is over.
  void sayGoodbye(PeerLink& link);
  void signal(RelayMessage type, uint32_t peer = 0);
  // A relay notice (Closed, PeerLeft) is authentic and new.
  bool admit(const RelayDatagram& notice);
  RelayHop& hop() { return hop_; }

  // The relay ended the slot: nothing more is sent to it.
  void end() {
    ended_ = true;
    bound_ = false;
  }
  // Leaves the slot (when bound) and releases the socket.
  void close();
  uint16_t localPort() const { return socket_ ? socket_->localPort() : 0; }

 private:
  void sendBind();
  void takeBindAck(const RelayDatagram& ack);

  const RelayClock& clock_;
  AllocationId allocation_;
  ConnectionData connection_;
  Key bindKey_{};
  RelayDriverStats& stats_;
  std::optional<UdpSocket> socket_;
  SocketAddress relay_;
  bool bound_ = false;
  bool ended_ = false;
  uint32_t index_ = 0;
  uint64_t session_ = 0;
  uint64_t firstBindCounter_ = 0;
  uint64_t bindCounter_ = 0;
  double openedAt_ = 0;
  double lastBindSent_ = 0;
  double lastSent_ = 0;
  double receivedAt_ = 0;
  RelayHop hop_;
  UdpSocket::ReceiveBatch batch_;
  std::vector<std::vector<uint8_t>> outgoing_;
  std::vector<std::span<const uint8_t>> spans_;
};

}  // namespace relay
}  // namespace engine
