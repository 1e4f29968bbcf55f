#pragma once
// Settings of the relay: where its UDP data plane listens and what it tells
// peers, how long allocations and slots live, and its limits.

#include <chrono>
#include <string>

namespace services {

inline constexpr int kDefaultRelayPort = 8471;

struct RelaySettings {
  // Bound by the data plane.
  std::string address = "127.0.0.1";
  // Given to peers as the relay's host; empty gives `address`.
  std::string publicAddress;
  // 0 picks a free port (tests).
  int port = kDefaultRelayPort;

  // An allocation whose host never binds ends after this long; so does a
  // client slot that is never bound.
  std::chrono::milliseconds unboundTimeout{60'000};
  // A bound slot that sends nothing for this long is dropped; the host's
  // ends the allocation.
  std::chrono::milliseconds keepAliveTimeout{10'000};

  // Allocations one player may hold at once.
  int maxAllocationsPerPlayer = 8;
  // Kernel buffer size asked for the relay's socket.
  int socketBufferBytes = 4 * 1024 * 1024;
};

}  // namespace services
