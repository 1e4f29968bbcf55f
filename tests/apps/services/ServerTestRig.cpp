/*
 * Runs a services server inside the test process and talks to it over loopback HTTP. The
 * constructor starts the server and the destructor stops it. send() opens a new client per call
 * and turns the answer into a Reply; signIn() and createLobby() build on it. Log lines arrive
 * through a callback and sit behind a mutex, since server threads may log while the test reads.
 */
#include "tests/apps/services/ServerTestRig.h"

namespace services::testing {

ServerSettings TestSettings() {
  ServerSettings settings;
  // Port 0 lets the system pick a free port; send() asks server.port() for the real one.
  settings.port = 0;
  settings.relay.port = 0;
  settings.threads = 8;
  settings.playerRate = {1000, 1000};
  settings.addressRate = {1000, 1000};
  return settings;
}

ServerTestRig::ServerTestRig(ServerSettings settings, ServerStores stores)
    : log_([this](const std::string& line) {
        std::lock_guard lock(linesMutex_);
        lines_.push_back(line);
      }),
      server(std::move(settings), clock, log_, std::move(stores)) {
  server.start();
}

ServerTestRig::~ServerTestRig() { server.stop(); }

std::string ServerTestRig::Reply::reason() const {
  if (!body.is_object() || !body.contains("error")) return {};
  return body["error"].value("reason", "");
}

ServerTestRig::Reply ServerTestRig::send(const std::string& method, const std::string& path, const std::string& body,
                                         const std::string& token, const httplib::Headers& extra) {
  httplib::Client client("127.0.0.1", server.port());
  client.set_url_encode(false);
  httplib::Headers headers = extra;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  // Any method other than GET and DELETE goes out as a POST, and only a POST carries the body.
  httplib::Result result = method == "GET"      ? client.Get(path, headers)
                           : method == "DELETE" ? client.Delete(path, headers)
                                                : client.Post(path, headers, body, "application/json");
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.raw = result->body;
  reply.retryAfter = result->get_header_value("Retry-After");
  // With exceptions off, a body that is not JSON parses to a discarded value: reason() then gives
  // an empty string, and raw still holds the text.
  reply.body = nlohmann::json::parse(result->body, nullptr, false);
  return reply;
}

ServerTestRig::Credentials ServerTestRig::signIn() {
  const Reply reply = send("POST", "/v1/auth/anonymous");
  return {reply.body.value("playerId", ""), reply.body.value("token", "")};
}

std::string ServerTestRig::createLobby(const std::string& token, int maxPlayers) {
  const Reply reply = send("POST", "/v1/lobbies", nlohmann::json{{"name", "Sala"}, {"maxPlayers", maxPlayers}}.dump(),
                           token);
  return reply.body.value("id", "");
}

std::vector<std::string> ServerTestRig::logLines() const {
  std::lock_guard lock(linesMutex_);
  return lines_;
}

}  // namespace services::testing
