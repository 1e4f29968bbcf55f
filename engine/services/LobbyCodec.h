#pragma once
// The lobby service's JSON (internal to engine/services): requests from the
// option records, records from answers. Reading is strict about the fields
// it needs and ignores the rest; a missing or mistyped field throws
// LobbyServiceException (InvalidResponse).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/CreateLobbyOptions.h"
#include "engine/services/Lobby.h"
#include "engine/services/QueryLobbiesOptions.h"

namespace engine {

class LobbyCodec {
 public:
  static nlohmann::json createRequest(const std::string& name, int maxPlayers, const CreateLobbyOptions& options);
  static nlohmann::json queryRequest(const QueryLobbiesOptions& options);

  static Lobby lobby(const nlohmann::json& json);
  static QueryResponse queryResponse(const nlohmann::json& json);
  static std::vector<std::string> lobbyIds(const nlohmann::json& json);
};

}  // namespace engine
