#pragma once
// The game-services HTTP/JSON server: anonymous sign-in, lobbies, and the
// relay (its control plane here, its UDP data plane in RelayServer).
//
// API (bodies are JSON; errors are {"error": {"reason", "message"}} with a
// 4xx/5xx status; calls other than health and sign-in need
// "Authorization: Bearer <token>"):
//   GET    /v1/health                              -> 200 {"status": "ok"}
//   POST   /v1/auth/anonymous                      -> 201 {"playerId", "token"} (new player), or
//          with a bearer token                     -> 200 {"playerId"} (same player again)
//   POST   /v1/lobbies                             -> 201 lobby (host view)
//   POST   /v1/lobbies/query                       -> 200 {"results": [lobby], "continuationToken": str|null}
//   GET    /v1/lobbies/joined                      -> 200 {"lobbyIds": [id]}
//   POST   /v1/lobbies/{id}/join                   -> 200 lobby (member view)
//   POST   /v1/lobbies/{id}/heartbeat              -> 204
//   DELETE /v1/lobbies/{id}                        -> 204
//   DELETE /v1/lobbies/{id}/players/{playerId}     -> 204
//   POST   /v1/relay/allocations                   -> 201 allocation
//   GET    /v1/relay/allocations/{id}/joincode     -> 200 {"joinCode"}
//   POST   /v1/relay/join                          -> 200 join allocation
// Request shapes are in LobbyRequests.h, the lobby shape in LobbyJson.h,
// the rules in LobbyService.h; the relay's in RelayJson.h and RelayTable.h.
//
// Limits: request bodies up to maxRequestBytes in any transfer encoding
// (413), paths up to maxPathBytes (414), a token bucket per player and one
// per remote address for sign-ins and refused tokens (429 with Retry-After),
// and HttpServer's deadlines and connection caps (see ServerSettings).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/services/auth/AuthService.h"
#include "apps/services/auth/AuthStore.h"
#include "apps/services/http/HttpMessage.h"
#include "apps/services/http/HttpServer.h"
#include "apps/services/lobby/LobbyService.h"
#include "apps/services/lobby/LobbyStore.h"
#include "apps/services/RateLimiter.h"
#include "apps/services/relay/RelayJson.h"
#include "apps/services/relay/RelayServer.h"
#include "apps/services/relay/RelayTable.h"
#include "apps/services/ServerClock.h"
#include "apps/services/ServerLog.h"
#include "apps/services/ServerSettings.h"

namespace services {

// The storage behind a server; in memory unless replaced.
struct ServerStores {
  std::unique_ptr<LobbyStore> lobbies;
  std::unique_ptr<AuthStore> players;
  static ServerStores inMemory();
};

class ServicesServer {
 public:
  ServicesServer(ServerSettings settings, const ServerClock& clock, ServerLog& log,
                 ServerStores stores = ServerStores::inMemory());
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Binds the address and port (and the relay's) and serves on background
  // threads. Throws std::runtime_error when an address cannot be bound.
  void start();
  // Stops accepting, lets requests in progress finish, and joins the threads.
  void stop();
  bool running() const;
  // The bound port (the chosen one when the settings asked for 0).
  int port() const { return port_; }
  const ServerSettings& settings() const { return settings_; }
  // The relay's data plane (its port and counters) and allocations.
  const RelayServer& relay() const { return relayServer_; }
  std::size_t relayAllocations() const { return relay_.allocationCount(); }

 private:
  struct Call;
  using Handler = std::function<void(Call&)>;
  struct Route {
    std::string method;
    // The path, with "*" for a captured part (at least one character).
    std::string pattern;
    const char* name;
    // Open routes need no bearer token.
    bool open;
    Handler handler;
  };

  void registerRoutes();
  void route(const char* method, const char* pattern, const char* name, bool open, Handler handler);
  // The first route matching the request, or an error reply.
  HttpReply dispatch(const HttpRequest& request);
  // Runs a route's handler: authentication (unless open), rate limits, errors, log line.
  HttpReply handle(const Route& route, const HttpRequest& request, std::vector<std::string> captures);
  // The reply to a request the HTTP layer refused, or no route takes.
  HttpReply refusal(int status, const HttpRequest& request, bool warn);

  void signIn(Call& call);
  void createLobby(Call& call);
  void queryLobbies(Call& call);
  void joinedLobbies(Call& call);
  void joinLobby(Call& call);
  void heartbeat(Call& call);
  void deleteLobby(Call& call);
  void removePlayer(Call& call);
  void createAllocation(Call& call);
  void joinCode(Call& call);
  void joinAllocation(Call& call);
  RelayEndpoint relayEndpoint() const;

  ServerSettings settings_;
  const ServerClock& clock_;
  ServerLog& log_;
  ServerStores stores_;
  AuthService auth_;
  LobbyService lobbies_;
  RelayTable relay_;
  RelayServer relayServer_;
  RateLimiter playerLimiter_;
  RateLimiter addressLimiter_;
  std::vector<Route> routes_;
  std::unique_ptr<HttpServer> http_;
  int port_ = 0;
};

}  // namespace services
