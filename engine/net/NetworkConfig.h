#pragma once
// Settings of a network manager (read when a session starts) and the
// traffic counters of the running session.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct NetworkConfig {
  double tickRate = 30;           // network ticks per second of real time; the same on every peer
  int maxTicksPerFrame = 3;       // catch-up limit after a long frame; the rest is dropped
  std::string playerTemplate;     // network template spawned as each client's player object; empty: none
  size_t maxClients = 15;         // remote clients a server admits
  double helloTimeout = 5;        // seconds a new connection has to introduce itself
  int invalidMessageLimit = 10;   // invalid packets within the window before a peer is disconnected
  double invalidMessageWindow = 5;
  // What one client may cost the server.
  int maxServerCallsPerPacket = 64;    // further calls in the packet are refused (the packet counts as invalid)
  int maxServerCallsPerSecond = 256;
  int maxLogLinesPerSecond = 20;       // lines about one client's traffic; the rest are counted and summarised
  double despawnGrace = 3;             // seconds in which messages for a just-despawned object are ignored quietly
};

struct NetworkStats {
  uint64_t packetsSent = 0;
  uint64_t bytesSent = 0;
  uint64_t packetsReceived = 0;
  uint64_t bytesReceived = 0;
  uint64_t packetsDropped = 0;  // malformed or refused
};

}  // namespace engine
