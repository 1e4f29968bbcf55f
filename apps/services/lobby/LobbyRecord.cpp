/*
 * Answers whether a player is in a lobby by scanning its list.
 */
#include "apps/services/lobby/LobbyRecord.h"

#include <algorithm>

namespace services {

bool LobbyRecord::hasPlayer(const std::string& playerId) const {
  return std::find(players.begin(), players.end(), playerId) != players.end();
}

}  // namespace services
