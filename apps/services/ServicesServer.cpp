/*
 * Serves sign-in, lobby and relay calls as JSON over HTTP and runs the relay's UDP server beside
 * it. The constructor configures the HTTP library and registers the routes; start() then binds and
 * listens. A matched request goes through handle(), which identifies the player, charges a rate
 * budget, runs the route's handler on a Call and turns the filled Call or a thrown error into the
 * response. Handlers stay short: they parse the body, call the lobby, auth or relay object and set
 * the body. They run concurrently on pool threads, so whatever they share through the server is
 * used from several threads at once.
 */
#include "apps/services/ServicesServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "apps/services/JsonBody.h"
#include "apps/services/LobbyJson.h"
#include "apps/services/MemoryAuthStore.h"
#include "apps/services/MemoryLobbyStore.h"
#include "apps/services/ServiceError.h"

namespace services {

namespace {

constexpr const char* kJson = "application/json";

// Invalid UTF-8 is replaced instead of making dump throw. That matters in writeError, which
// handle() calls from its catch blocks, where a second exception would escape.
std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Sets only the status and body, so headers added earlier, such as Retry-After from spend(), stay
// on the response.
void writeError(httplib::Response& response, int status, const std::string& reason, const std::string& message) {
  response.status = status;
  response.set_content(dump({{"error", {{"reason", reason}, {"message", message}}}}), kJson);
}

// The token of an "Authorization: Bearer <token>" header; none without the
// header. A header of another form is refused as a bad token.
std::optional<std::string> bearerToken(const httplib::Request& request) {
  if (!request.has_header("Authorization")) return std::nullopt;
  const std::string value = request.get_header_value("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  // The scheme is matched exactly, including case and the one space. "Bearer " with nothing after
  // it is 7 characters, not more than the scheme's 7, so an empty token is refused here as well.
  if (value.size() <= kScheme.size() || value.compare(0, kScheme.size(), kScheme) != 0) {
    throw ServiceError::invalidToken();
  }
  return value.substr(kScheme.size());
}

// Reason codes for statuses the HTTP library answers by itself.
std::pair<std::string, std::string> libraryError(int status) {
  switch (status) {
    case 400: return {"MalformedRequest", "The request could not be read."};
    case 404: return {"NotFound", "No such endpoint."};
    case 413: return {"PayloadTooLarge", "The request body is too large."};
    case 414: return {"UriTooLong", "The request path is too long."};
    default: return {"HttpError", "The request was refused."};
  }
}

// Takes one request from `key`'s budget, or refuses with 429 and Retry-After.
void spend(RateLimiter& limiter, const std::string& key, httplib::Response& response) {
  // The header has to be set before the throw, because the catch block in handle() knows only the
  // error and not the limiter or the key.
  if (limiter.allow(key)) return;
  response.set_header("Retry-After", std::to_string(limiter.retryAfterSeconds(key)));
  throw ServiceError::rateLimited();
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The HTTP server with a listen queue long enough for many phones connecting
// at once (the library's own is 5 connections deep).
class HttpListener : public httplib::Server {
 public:
  // Calling listen again on a bound socket replaces its queue length. The socket exists only after
  // a successful bind, so start() calls this between binding and accepting.
  void setBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

ServerStores ServerStores::inMemory() {
  return {std::make_unique<MemoryLobbyStore>(), std::make_unique<MemoryAuthStore>()};
}

// The state of one request, living on the stack of handle(). The references are valid only during
// that call, so a handler must not keep them.
struct ServicesServer::Call {
  const httplib::Request& request;
  httplib::Response& response;
  std::optional<std::string> bearer;
  // Empty until the caller is identified; handle() then leaves the player out of the log line.
  std::string playerId;
  // Used only when a body is set: a null body is answered with 204 whatever this says.
  int status = 200;
  // Null: no body (204).
  nlohmann::json body;

  nlohmann::json json() const { return JsonBody::parseObject(request.body); }
  // The lobby id in the path; a malformed one names no lobby.
  std::string lobbyId() const {
    std::string id = request.matches[1];
    if (!LobbyService::isLobbyId(id)) throw ServiceError::lobbyNotFound();
    return id;
  }
};

// Members are initialised in the order the header declares them, not the order written here.
// settings_, clock_, log_ and stores_ must stay declared ahead of the services built from them.
// The settings parameter has been moved from, so everything after it reads settings_.
ServicesServer::ServicesServer(ServerSettings settings, const ServerClock& clock, ServerLog& log,
                               ServerStores stores)
    : settings_(std::move(settings)),
      clock_(clock),
      log_(log),
      stores_(std::move(stores)),
      auth_(*stores_.players),
      lobbies_(*stores_.lobbies, clock_, log_,
               {settings_.heartbeatTimeout, settings_.lobbyExpiry, settings_.sweepInterval}),
      relay_(clock_, log_, settings_.relay),
      relayServer_(settings_.relay, relay_, log_),
      playerLimiter_(settings_.playerRate, clock_),
      addressLimiter_(settings_.addressRate, clock_),
      http_(std::make_unique<HttpListener>()) {
  // Zero or a negative setting gives one worker. Without the lower bound, a negative number would
  // become a huge thread count in the cast.
  const auto threads = static_cast<std::size_t>(std::max(1, settings_.threads));
  // The library takes ownership of the returned pool and deletes it when listening ends.
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_payload_max_length(settings_.maxRequestBytes);
  http_->set_read_timeout(settings_.readTimeoutSeconds, 0);
  http_->set_write_timeout(settings_.readTimeoutSeconds, 0);
  // An open connection occupies a pool thread while it waits for its next request, so idle ones
  // are dropped quickly to free the thread.
  http_->set_keep_alive_timeout(2);
  http_->set_tcp_nodelay(true);
  // Reuse the address after a restart, but never share the port with another
  // running server (the library's default would allow that).
  http_->set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  // Runs before routing, so an overlong path never reaches the regular expressions of the routes.
  // A path of exactly maxPathBytes still passes. The warning is logged even when logRequests is
  // off.
  http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (request.path.size() <= settings_.maxPathBytes) return httplib::Server::HandlerResponse::Unhandled;
    const auto [reason, message] = libraryError(414);
    writeError(response, 414, reason, message);
    log_.warning("request", {{"method", ServerLog::excerpt(request.method, 16)}, {"status", 414}, {"reason", reason}});
    return httplib::Server::HandlerResponse::Handled;
  });
  // Answers what the library refuses by itself (unknown path, oversized
  // body, unreadable request) in the same error shape.
  http_->set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& request,
                                                                       httplib::Response& response) {
    // The library also calls this for error responses that handle() or the path check has already
    // written. Those have a body and must go out unchanged, without a second log line.
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const auto [reason, message] = libraryError(response.status);
    writeError(response, response.status, reason, message);
    if (settings_.logRequests) {
      log_.info("request", {{"method", ServerLog::excerpt(request.method, 16)},
                            {"path", ServerLog::excerpt(request.path)},
                            {"status", response.status},
                            {"reason", reason}});
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
  registerRoutes();
}

// Destroying a joinable std::thread ends the process, and the listener uses the other members, so
// it is joined before any of them goes away.
ServicesServer::~ServicesServer() { stop(); }

void ServicesServer::registerRoutes() {
  route("GET", "/v1/health", "health", true, [](Call& call) { call.body = {{"status", "ok"}}; });
  route("POST", "/v1/auth/anonymous", "signIn", true, [this](Call& call) { signIn(call); });
  route("POST", "/v1/lobbies", "createLobby", false, [this](Call& call) { createLobby(call); });
  route("POST", "/v1/lobbies/query", "queryLobbies", false, [this](Call& call) { queryLobbies(call); });
  route("GET", "/v1/lobbies/joined", "joinedLobbies", false, [this](Call& call) { joinedLobbies(call); });
  // Lobby ids are captured loosely (the path arrives percent-decoded) and
  // checked by the handlers, so anything that is not an id is LobbyNotFound.
  route("POST", R"(/v1/lobbies/(.*)/join)", "joinLobby", false, [this](Call& call) { joinLobby(call); });
  route("POST", R"(/v1/lobbies/(.*)/heartbeat)", "heartbeat", false, [this](Call& call) { heartbeat(call); });
  // Must be registered ahead of the plain lobby DELETE below. The library takes the first pattern
  // that matches, and (.*) also matches slashes, so the other one would capture "A/players/B" as a
  // lobby id.
  route("DELETE", R"(/v1/lobbies/(.*)/players/(.*))", "removePlayer", false,
        [this](Call& call) { removePlayer(call); });
  route("DELETE", R"(/v1/lobbies/(.*))", "deleteLobby", false, [this](Call& call) { deleteLobby(call); });
  route("POST", "/v1/relay/allocations", "createAllocation", false, [this](Call& call) { createAllocation(call); });
  route("GET", R"(/v1/relay/allocations/(.*)/joincode)", "joinCode", false, [this](Call& call) { joinCode(call); });
  route("POST", "/v1/relay/join", "joinAllocation", false, [this](Call& call) { joinAllocation(call); });
}

// The name is kept as a bare pointer for as long as the server lives, so pass a string literal. An
// unsupported method throws out of the constructor, since that is where the routes are registered.
void ServicesServer::route(const char* method, const char* pattern, const char* name, bool open, Handler handler) {
  auto wrapped = [this, name, open, handler = std::move(handler)](const httplib::Request& request,
                                                                  httplib::Response& response) {
    handle(name, open, handler, request, response);
  };
  const std::string verb = method;
  if (verb == "GET") {
    http_->Get(pattern, wrapped);
  } else if (verb == "POST") {
    http_->Post(pattern, wrapped);
  } else if (verb == "DELETE") {
    http_->Delete(pattern, wrapped);
  } else {
    throw std::logic_error("unsupported method");
  }
}

// Runs on a pool thread for each matched route. Whatever a handler put in the Call is dropped if
// it throws; only the error body is sent.
void ServicesServer::handle(const char* name, bool open, const Handler& handler, const httplib::Request& request,
                            httplib::Response& response) {
  const auto started = std::chrono::steady_clock::now();
  Call call{request, response};
  std::string reason;
  try {
    if (!open) {
      call.bearer = bearerToken(request);
      if (!call.bearer) throw ServiceError::unauthorized("Sign in first: this call needs a bearer token.");
      auto player = auth_.authenticate(*call.bearer);
      if (!player) {
        // An unknown token names no player whose budget could be charged, so the remote address
        // pays. Once that budget is empty, spend() throws first and the caller gets the rate-limit
        // error instead of the bad-token one.
        spend(addressLimiter_, request.remote_addr, response);
        throw ServiceError::invalidToken();
      }
      call.playerId = std::move(*player);
      // Charged before the handler runs, so a request over the limit changes nothing in the
      // lobbies or the relay.
      spend(playerLimiter_, call.playerId, response);
    }
    handler(call);
    if (call.body.is_null()) {
      response.status = 204;
    } else {
      response.status = call.status;
      response.set_content(dump(call.body), kJson);
    }
  } catch (const ServiceError& error) {
    reason = error.reason();
    writeError(response, error.status(), error.reason(), error.what());
  } catch (const std::exception& error) {
    // The exception text goes to the log only; the client gets a fixed message that reveals no
    // internals.
    reason = "InternalError";
    log_.error("internalError", {{"route", name}, {"what", error.what()}});
    writeError(response, 500, reason, "The server failed to handle the request.");
  }
  if (settings_.logRequests) {
    nlohmann::json fields = {{"route", name},
                             {"status", response.status},
                             {"durationMs", millisecondsSince(started)}};
    if (!call.playerId.empty()) fields["player"] = call.playerId;
    if (!reason.empty()) fields["reason"] = reason;
    log_.info("request", std::move(fields));
  }
}

// The route is open, so handle() has not looked at the header and this reads it itself. With a
// token it confirms the existing player and creates nothing; without one it makes a new player. A
// bad token is refused and does not fall back to a new player.
void ServicesServer::signIn(Call& call) {
  call.bearer = bearerToken(call.request);
  JsonBody::onlyFields(call.json(), {}, "the sign-in");
  // Comes after the header and body checks, so a malformed sign-in costs nothing, but before any
  // lookup or creation.
  spend(addressLimiter_, call.request.remote_addr, call.response);
  if (call.bearer) {
    auto player = auth_.authenticate(*call.bearer);
    if (!player) throw ServiceError::invalidToken();
    // Set for the request log line in handle(), which reads it after the handler returns.
    call.playerId = *player;
    call.body = {{"playerId", *player}};
    return;
  }
  AuthService::NewPlayer player = auth_.createPlayer();
  call.playerId = player.playerId;
  call.status = 201;
  call.body = {{"playerId", player.playerId}, {"token", player.token}};
  // Logs the player id but not the token, which leaves the server only in the response.
  log_.info("playerCreated", {{"player", player.playerId}});
}

// The body is parsed before create() is entered, so an invalid one throws without leaving a lobby
// behind.
void ServicesServer::createLobby(Call& call) {
  LobbyRecord lobby = lobbies_.create(call.playerId, CreateLobbyRequest::parse(call.json()));
  call.status = 201;
  call.body = LobbyJson::of(lobby, LobbyJson::Viewer::Host);
}

void ServicesServer::queryLobbies(Call& call) {
  const QueryPage page = lobbies_.query(QueryRequest::parse(call.json()));
  nlohmann::json results = nlohmann::json::array();
  // Every result gets the Anyone view, even a lobby the caller hosts or has joined.
  for (const auto& lobby : page.results) results.push_back(LobbyJson::of(lobby, LobbyJson::Viewer::Anyone));
  // The last page carries an explicit null token, so the field is present in every answer.
  call.body = {{"results", std::move(results)},
               {"continuationToken", page.next ? nlohmann::json(page.next->encode()) : nlohmann::json()}};
}

void ServicesServer::joinedLobbies(Call& call) {
  call.body = {{"lobbyIds", lobbies_.joinedLobbies(call.playerId)}};
}

// The id is checked before the body, so a malformed id is reported as LobbyNotFound even when the
// body is bad too. The view is chosen from the record that join() returned.
void ServicesServer::joinLobby(Call& call) {
  const std::string id = call.lobbyId();
  JsonBody::onlyFields(call.json(), {}, "the join");
  const LobbyRecord lobby = lobbies_.join(call.playerId, id);
  call.body = LobbyJson::of(lobby, LobbyJson::viewerFor(lobby, call.playerId));
}

// Leaves the body null, which handle() turns into 204. The request body is not read.
void ServicesServer::heartbeat(Call& call) { lobbies_.heartbeat(call.playerId, call.lobbyId()); }

void ServicesServer::deleteLobby(Call& call) { lobbies_.deleteLobby(call.playerId, call.lobbyId()); }

// Two players are involved: call.playerId is the one asking and the id from the path is the one to
// remove. Keep their order in the service call.
void ServicesServer::removePlayer(Call& call) {
  const std::string lobbyId = call.lobbyId();
  const std::string playerId = call.request.matches[2];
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
  call.body = {{"joinCode", relay_.joinCode(call.playerId, call.request.matches[1])}};
}

void ServicesServer::joinAllocation(Call& call) {
  const JoinGrant grant = relay_.join(call.playerId, RelayJson::joinCode(call.json()));
  call.body = RelayJson::joinAllocation(grant, relayEndpoint());
}

RelayEndpoint ServicesServer::relayEndpoint() const {
  const RelaySettings& relay = settings_.relay;
  return {relay.publicAddress.empty() ? relay.address : relay.publicAddress, relayServer_.port()};
}

// Does nothing while a listener thread exists. The relay starts first, so its endpoint is known
// before the first HTTP request can ask for it.
void ServicesServer::start() {
  if (listener_.joinable()) return;
  relayServer_.start();
  if (settings_.port == 0) {
    port_ = http_->bind_to_any_port(settings_.address);
  } else {
    port_ = http_->bind_to_port(settings_.address, settings_.port) ? settings_.port : -1;
  }
  // Both bind calls report failure as -1. The relay is already running by then and is stopped
  // again, so a failed start leaves nothing serving.
  if (port_ <= 0) {
    relayServer_.stop();
    throw std::runtime_error("cannot listen on " + settings_.address + ":" + std::to_string(settings_.port));
  }
  http_->setBacklog(settings_.listenBacklog);
  // Reset before the thread exists; a true left by an earlier run would end the wait below at
  // once.
  listenerExited_ = false;
  listener_ = std::thread([this] {
    http_->listen_after_bind();
    // Lets the wait below finish if the accept loop ends before is_running() was ever seen as
    // true.
    listenerExited_ = true;
  });
  // stop() only reaches a server that has entered its accept loop.
  while (!http_->is_running() && !listenerExited_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  log_.info("started", {{"address", settings_.address}, {"port", port_}});
}

// Harmless when never started or already stopped. HTTP goes first and its thread is joined, so
// requests still in progress find the relay running.
void ServicesServer::stop() {
  if (!listener_.joinable()) return;
  http_->stop();
  listener_.join();
  relayServer_.stop();
  log_.info("stopped", {{"lobbies", stores_.lobbies->size()}, {"players", stores_.players->playerCount()}});
}

bool ServicesServer::running() const { return listener_.joinable() && http_->is_running(); }

}  // namespace services
