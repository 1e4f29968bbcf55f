/*
 * Routes HTTP requests to the lobby, sign-in and relay services and turns their results or
 * exceptions into JSON replies. dispatch() finds the first route that fits the method and path,
 * handle() checks the token and the rate limits, and the route's handler fills a Call that
 * handle() then writes out. Handlers refuse by throwing ServiceError, so they return nothing. The
 * routes are registered in the constructor, before the HTTP server that reads them is created.
 * start() brings up the relay before HTTP, and stop() takes them down in the reverse order.
 */
#include "apps/services/ServicesServer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "apps/services/JsonBody.h"
#include "apps/services/lobby/LobbyJson.h"
#include "apps/services/auth/MemoryAuthStore.h"
#include "apps/services/lobby/MemoryLobbyStore.h"
#include "apps/services/ServiceError.h"

namespace services {

namespace {

// Compact output with UTF-8 left unescaped. The replace handler matters: by default the library
// throws on ill-formed UTF-8, and a throw from writeError() inside a catch block of handle() would
// escape it.
std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Leaves reply.headers alone, so headers added before the refusal are still sent.
void writeError(HttpReply& reply, int status, const std::string& reason, const std::string& message) {
  reply.status = status;
  reply.body = dump({{"error", {{"reason", reason}, {"message", message}}}});
}

// The token of an "Authorization: Bearer <token>" header; none without the
// header. A header of another form is refused as a bad token.
std::optional<std::string> bearerToken(const HttpRequest& request) {
  const std::optional<std::string> value = request.header("Authorization");
  if (!value) return std::nullopt;
  constexpr std::string_view kScheme = "Bearer ";
  // "Bearer " with nothing after it is refused too. Throwing here, instead of returning none,
  // keeps signIn() from taking a malformed header for a missing one and creating a new player.
  if (value->size() <= kScheme.size() || value->compare(0, kScheme.size(), kScheme) != 0) {
    throw ServiceError::invalidToken();
  }
  return value->substr(kScheme.size());
}

// Reason codes for statuses the HTTP layer and the router answer by themselves.
std::pair<std::string, std::string> protocolError(int status) {
  switch (status) {
    case 400: return {"MalformedRequest", "The request could not be read."};
    case 404: return {"NotFound", "No such endpoint."};
    case 413: return {"PayloadTooLarge", "The request body is too large."};
    case 414: return {"UriTooLong", "The request path is too long."};
    case 500: return {"InternalError", "The server failed to handle the request."};
    default: return {"HttpError", "The request was refused."};
  }
}

// Takes one request from `key`'s budget, or refuses with 429 and Retry-After.
void spend(RateLimiter& limiter, const std::string& key, HttpReply& reply) {
  if (limiter.allow(key)) return;
  // The header goes straight into the reply because ServiceError has no place for it; handle()
  // keeps it when it writes the error.
  reply.headers.emplace_back("Retry-After", std::to_string(limiter.retryAfterSeconds(key)));
  throw ServiceError::rateLimited();
}

// Uses the steady clock, not the ServerClock, so that wall-clock changes or a manual clock do not
// distort durations.
double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Matches `path` against `pattern`, whose "*" parts each capture one or more
// characters (the earlier ones as many as they can, as a greedy regular
// expression would); `captures` gets the whole path, then the parts.
bool matchPath(std::string_view pattern, std::string_view path, std::vector<std::string>& captures) {
  const std::size_t star = pattern.find('*');
  // Without a star left, the remainder must match exactly, which also ends the recursion.
  if (star == std::string_view::npos) return pattern == path;
  if (path.substr(0, star) != pattern.substr(0, star)) return false;
  const std::string_view rest = pattern.substr(star + 1);
  const std::size_t base = captures.size();
  for (std::size_t end = path.size(); end > star; --end) {
    captures.emplace_back(path.substr(star, end - star));
    if (matchPath(rest, path.substr(end), captures)) return true;
    // Drops the failed attempt, so that captures holds only the parts of the final match.
    captures.resize(base);
  }
  return false;
}

HttpLimits httpLimits(const ServerSettings& settings) {
  HttpLimits limits;
  limits.maxBodyBytes = settings.maxRequestBytes;
  limits.headerTimeout = settings.headerTimeout;
  limits.bodyTimeout = settings.bodyTimeout;
  // Writing a reply has no setting of its own and shares the body's limit.
  limits.writeTimeout = settings.bodyTimeout;
  limits.maxConnectionsPerAddress = settings.maxConnectionsPerAddress;
  limits.maxConnections = settings.maxConnections;
  limits.listenBacklog = settings.listenBacklog;
  // hardware_concurrency() may return 0 when the core count is unknown; max() then still gives one
  // thread.
  limits.threads = settings.threads > 0 ? settings.threads
                                        : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return limits;
}

}  // namespace

ServerStores ServerStores::inMemory() {
  return {std::make_unique<MemoryLobbyStore>(), std::make_unique<MemoryAuthStore>()};
}

// What one request carries from handle() to its handler. It refers to handle()'s request and
// reply, so it must not outlive that call.
struct ServicesServer::Call {
  const HttpRequest& request;
  HttpReply& reply;
  // The whole path, then the route's captured parts.
  std::vector<std::string> captures;
  std::optional<std::string> bearer;
  // Set by handle() for routes that need a token and by signIn() for itself; empty until then.
  std::string playerId;
  // Status of a successful reply with a body; not used when body stays null or the handler throws.
  int status = 200;
  // Null: no body (204).
  nlohmann::json body;

  nlohmann::json json() const { return JsonBody::parseObject(request.body); }
  // The lobby id in the path; a malformed one names no lobby.
  std::string lobbyId() const {
    // Index 0 is the whole path, so this is the first "*". Only routes with a "*" in their pattern
    // may call it.
    const std::string& id = captures[1];
    if (!LobbyService::isLobbyId(id)) throw ServiceError::lobbyNotFound();
    return id;
  }
};

// The settings parameter is moved from first, so the later initializers read settings_ instead.
// The clock and the log are held by reference and must outlive the server.
ServicesServer::ServicesServer(ServerSettings settings, const ServerClock& clock, ServerLog& log,
                               ServerStores stores)
    : settings_(std::move(settings)),
      clock_(clock),
      log_(log),
      stores_(std::move(stores)),
      auth_(*stores_.players, clock_, {settings_.tokenIdleExpiry, settings_.maxPlayers}),
      lobbies_(*stores_.lobbies, clock_, log_,
               {settings_.heartbeatTimeout, settings_.lobbyExpiry, settings_.sweepInterval, settings_.maxLobbiesPerHost}),
      relay_(clock_, log_, settings_.relay),
      relayServer_(settings_.relay, relay_, log_),
      playerLimiter_(settings_.playerRate, clock_),
      addressLimiter_(settings_.addressRate, clock_) {
  // The callbacks below capture this, so the server must stay at one address while HTTP runs.
  registerRoutes();
  http_ = std::make_unique<HttpServer>(
      httpLimits(settings_), [this](const HttpRequest& request) { return dispatch(request); },
      [this](int status, const HttpRequest& request) { return refusal(status, request, false); });
}

// Ends HTTP handling before the members that the handlers use are destroyed.
ServicesServer::~ServicesServer() { stop(); }

void ServicesServer::registerRoutes() {
  // The fourth argument marks a route as open: handle() then asks for no token and charges no rate
  // limit.
  route("GET", "/v1/health", "health", true, [](Call& call) { call.body = {{"status", "ok"}}; });
  route("POST", "/v1/auth/anonymous", "signIn", true, [this](Call& call) { signIn(call); });
  route("POST", "/v1/lobbies", "createLobby", false, [this](Call& call) { createLobby(call); });
  route("POST", "/v1/lobbies/query", "queryLobbies", false, [this](Call& call) { queryLobbies(call); });
  route("GET", "/v1/lobbies/joined", "joinedLobbies", false, [this](Call& call) { joinedLobbies(call); });
  // Lobby ids are captured loosely (the path arrives percent-decoded) and
  // checked by the handlers, so anything that is not an id is LobbyNotFound.
  // The first matching route of the request's method takes it.
  route("POST", "/v1/lobbies/*/join", "joinLobby", false, [this](Call& call) { joinLobby(call); });
  route("POST", "/v1/lobbies/*/heartbeat", "heartbeat", false, [this](Call& call) { heartbeat(call); });
  // Has to come before the shorter DELETE pattern below, whose "*" would also match
  // "abc/players/xyz" and take it as one lobby id.
  route("DELETE", "/v1/lobbies/*/players/*", "removePlayer", false,
        [this](Call& call) { removePlayer(call); });
  route("DELETE", "/v1/lobbies/*", "deleteLobby", false, [this](Call& call) { deleteLobby(call); });
  route("POST", "/v1/relay/allocations", "createAllocation", false, [this](Call& call) { createAllocation(call); });
  route("GET", "/v1/relay/allocations/*/joincode", "joinCode", false, [this](Call& call) { joinCode(call); });
  route("POST", "/v1/relay/join", "joinAllocation", false, [this](Call& call) { joinAllocation(call); });
}

void ServicesServer::route(const char* method, const char* pattern, const char* name, bool open, Handler handler) {
  routes_.push_back({method, pattern, name, open, std::move(handler)});
}

HttpReply ServicesServer::dispatch(const HttpRequest& request) {
  // Checked before the matching, whose work grows with the path's length.
  if (request.path.size() > settings_.maxPathBytes) return refusal(414, request, true);
  for (const Route& candidate : routes_) {
    if (candidate.method != request.method) continue;
    std::vector<std::string> captures{request.path};
    if (!matchPath(candidate.pattern, request.path, captures)) continue;
    return handle(candidate, request, std::move(captures));
  }
  // An unknown path and a known one with another method alike.
  return refusal(404, request, false);
}

HttpReply ServicesServer::refusal(int status, const HttpRequest& request, bool warn) {
  HttpReply reply;
  const auto [reason, message] = protocolError(status);
  writeError(reply, status, reason, message);
  nlohmann::json fields = {{"method", ServerLog::excerpt(request.method, 16)}, {"status", status}, {"reason", reason}};
  // A warning is logged even when logRequests is off, and leaves out the path.
  if (warn) {
    log_.warning("request", std::move(fields));
  } else if (settings_.logRequests) {
    fields["path"] = ServerLog::excerpt(request.path);
    log_.info("request", std::move(fields));
  }
  return reply;
}

HttpReply ServicesServer::handle(const Route& route, const HttpRequest& request, std::vector<std::string> captures) {
  const auto started = std::chrono::steady_clock::now();
  HttpReply reply;
  Call call{request, reply, std::move(captures)};
  std::string reason;
  try {
    // The token comes first because the player limiter is keyed by the id that authenticate()
    // finds. Open routes skip this block; signIn() makes its own checks.
    if (!route.open) {
      call.bearer = bearerToken(request);
      if (!call.bearer) throw ServiceError::unauthorized("Sign in first: this call needs a bearer token.");
      auto player = auth_.authenticate(*call.bearer);
      if (!player) {
        // A refused token names no player, so the remote address is charged. Once its budget is
        // spent, this throws and the answer is 429 instead of 401.
        spend(addressLimiter_, request.remoteAddress, reply);
        throw ServiceError::invalidToken();
      }
      call.playerId = std::move(*player);
      spend(playerLimiter_, call.playerId, reply);
    }
    route.handler(call);
    // Handlers such as heartbeat() and deleteLobby() leave the body null when they succeed.
    if (call.body.is_null()) {
      reply.status = 204;
    } else {
      reply.status = call.status;
      reply.body = dump(call.body);
    }
  } catch (const ServiceError& error) {
    reason = error.reason();
    writeError(reply, error.status(), error.reason(), error.what());
  } catch (const std::exception& error) {
    reason = "InternalError";
    // The exception's text goes to the log only; the client gets a fixed message.
    log_.error("internalError", {{"route", route.name}, {"what", error.what()}});
    writeError(reply, 500, reason, "The server failed to handle the request.");
  }
  if (settings_.logRequests) {
    nlohmann::json fields = {{"route", route.name},
                             {"status", reply.status},
                             {"durationMs", millisecondsSince(started)}};
    if (!call.playerId.empty()) fields["player"] = call.playerId;
    if (!reason.empty()) fields["reason"] = reason;
    log_.info("request", std::move(fields));
  }
  return reply;
}

void ServicesServer::signIn(Call& call) {
  call.bearer = bearerToken(call.request);
  JsonBody::onlyFields(call.json(), {}, "the sign-in");
  // Charged before any token lookup or new player, so both kinds of sign-in draw on the address's
  // budget.
  spend(addressLimiter_, call.request.remoteAddress, call.reply);
  if (call.bearer) {
    auto player = auth_.authenticate(*call.bearer);
    if (!player) throw ServiceError::invalidToken();
    call.playerId = *player;
    // An existing player gets a 200 with the id alone; the token is returned only with the 201
    // that creates it.
    call.body = {{"playerId", *player}};
    return;
  }
  AuthService::NewPlayer player = auth_.createPlayer();
  call.playerId = player.playerId;
  call.status = 201;
  call.body = {{"playerId", player.playerId}, {"token", player.token}};
  log_.info("playerCreated", {{"player", player.playerId}});
}

void ServicesServer::createLobby(Call& call) {
  // The request is parsed before create() runs, so a bad body is refused without leaving a lobby
  // behind.
  LobbyRecord lobby = lobbies_.create(call.playerId, CreateLobbyRequest::parse(call.json()));
  call.status = 201;
  call.body = LobbyJson::of(lobby, LobbyJson::Viewer::Host);
}

void ServicesServer::queryLobbies(Call& call) {
  const QueryPage page = lobbies_.query(QueryRequest::parse(call.json()));
  nlohmann::json results = nlohmann::json::array();
  for (const auto& lobby : page.results) results.push_back(LobbyJson::of(lobby, LobbyJson::Viewer::Anyone));
  // A null continuationToken tells the client that this was the last page.
  call.body = {{"results", std::move(results)},
               {"continuationToken", page.next ? nlohmann::json(page.next->encode()) : nlohmann::json()}};
}

void ServicesServer::joinedLobbies(Call& call) {
  call.body = {{"lobbyIds", lobbies_.joinedLobbies(call.playerId)}};
}

void ServicesServer::joinLobby(Call& call) {
  const std::string id = call.lobbyId();
  // Accepts an empty body or {}; any field is refused. The lobby id was checked first, so a bad id
  // wins over a bad body.
  JsonBody::onlyFields(call.json(), {}, "the join");
  const LobbyRecord lobby = lobbies_.join(call.playerId, id);
  call.body = LobbyJson::of(lobby, LobbyJson::viewerFor(lobby, call.playerId));
}

void ServicesServer::heartbeat(Call& call) { lobbies_.heartbeat(call.playerId, call.lobbyId()); }

void ServicesServer::deleteLobby(Call& call) { lobbies_.deleteLobby(call.playerId, call.lobbyId()); }

void ServicesServer::removePlayer(Call& call) {
  // With both ids malformed the answer is LobbyNotFound, as the lobby is checked first. The second
  // "*" of the pattern is captures[2].
  const std::string lobbyId = call.lobbyId();
  const std::string playerId = call.captures[2];
  if (!LobbyService::isPlayerId(playerId)) throw ServiceError::playerNotFound();
  lobbies_.removePlayer(call.playerId, lobbyId, playerId);
}

void ServicesServer::createAllocation(Call& call) {
  const AllocationGrant grant = relay_.create(call.playerId, RelayJson::maxConnections(call.json()));
  call.status = 201;
  call.body = RelayJson::allocation(grant, relayEndpoint());
}

// The join code is member-only lobby data elsewhere, so it is never logged.
void ServicesServer::joinCode(Call& call) {
  call.body = {{"joinCode", relay_.joinCode(call.playerId, call.captures[1])}};
}

void ServicesServer::joinAllocation(Call& call) {
  const JoinGrant grant = relay_.join(call.playerId, RelayJson::joinCode(call.json()));
  call.body = RelayJson::joinAllocation(grant, relayEndpoint());
}

RelayEndpoint ServicesServer::relayEndpoint() const {
  const RelaySettings& relay = settings_.relay;
  // The port is asked of the relay server itself, not read from the settings. The listening
  // address serves when no public one is set.
  return {relay.publicAddress.empty() ? relay.address : relay.publicAddress, relayServer_.port()};
}

void ServicesServer::start() {
  if (http_->running()) return;
  // Started first so that relayEndpoint() has a running relay to describe once requests arrive.
  relayServer_.start();
  try {
    // Keeps the port that HTTP reports, since a configured 0 means a free one is picked.
    port_ = http_->start(settings_.address, settings_.port);
  } catch (const std::exception&) {
    // A failed HTTP start must not leave the relay running alone.
    relayServer_.stop();
    throw;
  }
  log_.info("started", {{"address", settings_.address}, {"port", port_}});
}

void ServicesServer::stop() {
  // Makes a second stop(), such as the destructor's, do nothing and log nothing.
  if (!http_ || !http_->running()) return;
  http_->stop();
  relayServer_.stop();
  log_.info("stopped", {{"lobbies", stores_.lobbies->size()}, {"players", stores_.players->playerCount()}});
}

bool ServicesServer::running() const { return http_ && http_->running(); }

}  // namespace services
