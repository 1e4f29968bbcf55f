#pragma once
// What the relay service gives out: an allocation for a host, and a join
// allocation for each client that joins it by its join code. Both go to
// SetRelayServerData (engine/relay) to carry a session through the relay.
//
// The key is the allocation's secret: it proves a peer may bind to the
// relay and keys the peers' handshakes. Never log or show it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One address of the relay, for one connection type: "udp" (peers
// authenticated when they bind, traffic in the clear) or "dtls" (traffic
// also encrypted and authenticated end to end).
struct RelayServerEndpoint {
  std::string connectionType;
  std::string host;
  uint16_t port = 0;
  bool secure = false;
};

struct Allocation {
  std::string allocationId;  // 32 lowercase hex digits
  std::vector<RelayServerEndpoint> serverEndpoints;
  std::vector<uint8_t> connectionData;  // names the host's slot (16 bytes)
  std::vector<uint8_t> key;             // 32 bytes
  int maxConnections = 0;               // clients that may join
};

struct JoinAllocation {
  std::string allocationId;
  std::vector<RelayServerEndpoint> serverEndpoints;
  std::vector<uint8_t> connectionData;      // names this client's slot
  std::vector<uint8_t> hostConnectionData;  // names the host's slot
  std::vector<uint8_t> key;
};

}  // namespace engine
