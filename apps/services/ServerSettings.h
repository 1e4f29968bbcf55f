#pragma once
// Settings of one services server: where it listens, how long lobbies live,
// the limits it puts on every caller, and its relay.

#include <chrono>
#include <cstddef>
#include <string>

#include "apps/services/relay/RelaySettings.h"

namespace services {

// The port the game's client expects when no address is configured.
inline constexpr int kDefaultServicesPort = 8470;

// A token bucket: `perSecond` requests on average, up to `burst` at once.
struct RateLimit {
  double perSecond = 10;
  double burst = 30;
};

struct ServerSettings {
  std::string address = "127.0.0.1";
  // 0 picks a free port (tests).
  int port = kDefaultServicesPort;

  // A lobby whose host has not sent a heartbeat for this long is hidden from
  // queries and joins; after `lobbyExpiry` it is deleted.
  std::chrono::milliseconds heartbeatTimeout{30'000};
  std::chrono::milliseconds lobbyExpiry{3'600'000};
  // How often expired lobbies are looked for (on the server clock).
  std::chrono::milliseconds sweepInterval{10'000};
  // Active lobbies one player may host at once.
  std::size_t maxLobbiesPerHost = 3;

  // A token unused for this long stops working (the player signs in anew);
  // every call with it, a sign-in with it included, renews it.
  std::chrono::milliseconds tokenIdleExpiry{7LL * 24 * 3'600'000};
  // Players kept at most; beyond it the longest unused are forgotten.
  std::size_t maxPlayers = 100'000;

  // Largest request body accepted, whatever its transfer encoding; larger
  // ones get 413 before the excess is read.
  std::size_t maxRequestBytes = 16 * 1024;
  // Longest request path accepted; longer ones get 414.
  std::size_t maxPathBytes = 256;
  // Every call of a signed-in player.
  RateLimit playerRate{10, 30};
  // Sign-ins, and calls with a refused token, per remote address.
  RateLimit addressRate{2, 20};

  // Threads running every connection's reads, writes and handlers (0: one
  // per core). A connection holds none of them while it waits for its client.
  int threads = 0;
  // Connections waiting to be accepted.
  int listenBacklog = 1024;
  // A request's header must arrive within this, counted from when the server
  // starts waiting for it (so it also ends idle keep-alive connections), and
  // its body within bodyTimeout after the header. Late ones are closed.
  std::chrono::milliseconds headerTimeout{5'000};
  std::chrono::milliseconds bodyTimeout{10'000};
  // Open connections from one remote address, and in all; more are closed at once.
  std::size_t maxConnectionsPerAddress = 64;
  std::size_t maxConnections = 4'096;
  // One log line per request (off for load tests).
  bool logRequests = true;

  RelaySettings relay;
};

}  // namespace services
