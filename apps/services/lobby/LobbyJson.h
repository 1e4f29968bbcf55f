#pragma once
// A lobby as a caller sees it:
//   {"id", "name", "maxPlayers", "isPrivate", "hostId", "players": [{"id"}],
//    "availableSlots", "created", "lastUpdated" (ms since the Unix epoch),
//    "data": {key: {"value", "visibility"}}}
// Data entries are cut to what the viewer may read.

#include <nlohmann/json.hpp>

#include "apps/services/lobby/LobbyRecord.h"

namespace services {

class LobbyJson {
 public:
  // Who is looking: anyone (query results), a player of the lobby, its host.
  enum class Viewer { Anyone, Member, Host };

  static nlohmann::json of(const LobbyRecord& lobby, Viewer viewer);
  // The viewer role of `playerId` for this lobby.
  static Viewer viewerFor(const LobbyRecord& lobby, const std::string& playerId);
};

}  // namespace services
