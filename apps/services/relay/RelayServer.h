#pragma once
// The relay's data plane: one UDP socket and a thread that binds peers to
// their slots and forwards Data between the host and the clients of one
// allocation (engine/relay/RelayWire.h has the datagrams, RelayTable.h the
// rules). A Data datagram whose hop trailer proves its sender is forwarded
// as a Deliver: its peer field rewritten from the destination's index to
// the sender's and its trailer cut off, in place; the payload is never
// looked at.
// Whatever is not forwarded is dropped and counted.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "apps/services/relay/RelaySettings.h"
#include "apps/services/relay/RelayTable.h"
#include "apps/services/ServerLog.h"
#include "engine/relay/SocketAddress.h"
#include "engine/relay/UdpSocket.h"

namespace services {

struct RelayStats {
  uint64_t received = 0;
  uint64_t forwarded = 0;
  uint64_t bytesForwarded = 0;
  uint64_t bindsAccepted = 0;
  uint64_t droppedMalformed = 0;        // not a relay datagram, or one only the relay sends
  uint64_t droppedForeign = 0;          // from an address bound to no slot
  uint64_t droppedUnauthenticated = 0;  // a bind for no slot or with a wrong MAC; a datagram from a
                                        // bound address without its holder's hop trailer
  uint64_t droppedReplayed = 0;         // a bind whose counter is not new
  uint64_t droppedNoRoute = 0;          // to a slot that is not the sender's peer, or not bound
};

class RelayServer {
 public:
  RelayServer(RelaySettings settings, RelayTable& table, ServerLog& log);
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Binds the socket and starts the thread. Throws std::runtime_error when
  // the address cannot be bound.
  void start();
  void stop();
  // The bound port (the chosen one when the settings asked for 0).
  int port() const { return port_; }
  RelayStats stats() const;

 private:
  struct Counters {
    std::atomic<uint64_t> received{0}, forwarded{0}, bytesForwarded{0}, bindsAccepted{0}, droppedMalformed{0},
        droppedForeign{0}, droppedUnauthenticated{0}, droppedReplayed{0}, droppedNoRoute{0};
  };

  void run();
  void handle(std::span<uint8_t> datagram, const engine::relay::SocketAddress& from);
  // A bind of another wire version: a peer of another release.
  void refuseVersion(std::span<const uint8_t> datagram);
  void sendNotices();
  // Sends the Data forwarded from the current batch.
  void sendForwards();

  RelaySettings settings_;
  RelayTable& table_;
  ServerLog& log_;
  std::optional<engine::relay::UdpSocket> socket_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  Counters counters_;
  struct Forward {
    engine::relay::SocketAddress to;
    std::span<const uint8_t> datagram;  // in the batch's buffer
  };
  std::vector<Forward> forwards_;
  std::vector<std::span<const uint8_t>> spans_;
  // Wire versions of refused binds already logged (each once, so a flood of
  // them cannot fill the log).
  std::array<bool, 256> versionLogged_{};
};

}  // namespace services
