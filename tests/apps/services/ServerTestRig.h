#pragma once
// A services server in this process on a free loopback port, a manual clock,
// captured log lines, and raw HTTP helpers for poking at the API directly.

#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/services/ManualServerClock.h"
#include "apps/services/ServerLog.h"
#include "apps/services/ServicesServer.h"

namespace services::testing {

ServerSettings TestSettings();

class ServerTestRig {
 public:
  explicit ServerTestRig(ServerSettings settings = TestSettings(), ServerStores stores = ServerStores::inMemory());
  ~ServerTestRig();

  struct Reply {
    int status = 0;  // 0: no answer
    nlohmann::json body;
    std::string raw;
    std::string retryAfter;
    std::string reason() const;
  };
  Reply send(const std::string& method, const std::string& path, const std::string& body = {},
             const std::string& token = {}, const httplib::Headers& extra = {});

  struct Credentials {
    std::string playerId;
    std::string token;
  };
  Credentials signIn();
  // Creates a lobby and returns its id.
  std::string createLobby(const std::string& token, int maxPlayers = 4);

  std::vector<std::string> logLines() const;

  ManualServerClock clock;

 private:
  mutable std::mutex linesMutex_;
  std::vector<std::string> lines_;
  ServerLog log_;

 public:
  ServicesServer server;
};

}  // namespace services::testing
