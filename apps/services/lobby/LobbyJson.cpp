/*
 * Builds the JSON reply for a lobby, cut to the role of the viewer. The role comes from comparing
 * a player id with the host and the player list, and it affects the data entries alone.
 */
#include "apps/services/lobby/LobbyJson.h"

#include "apps/services/lobby/LobbyRequests.h"

namespace services {

namespace {

// Each visibility level admits fewer roles than the one before, and the host passes all three.
bool mayRead(Visibility visibility, LobbyJson::Viewer viewer) {
  switch (visibility) {
    case Visibility::Public: return true;
    case Visibility::Member: return viewer != LobbyJson::Viewer::Anyone;
    case Visibility::Private: return viewer == LobbyJson::Viewer::Host;
  }
  return false;
}

}  // namespace

nlohmann::json LobbyJson::of(const LobbyRecord& lobby, Viewer viewer) {
  nlohmann::json players = nlohmann::json::array();
  for (const auto& id : lobby.players) players.push_back({{"id", id}});
  // Starting from an explicit object makes a lobby without readable entries show {} instead of
  // null. Hidden entries are dropped whole, so their keys do not appear either.
  nlohmann::json data = nlohmann::json::object();
  for (const auto& [key, entry] : lobby.data) {
    if (mayRead(entry.visibility, viewer)) {
      data[key] = {{"value", entry.value}, {"visibility", VisibilityName(entry.visibility)}};
    }
  }
  return {
      {"id", lobby.id},
      {"name", lobby.name},
      {"maxPlayers", lobby.maxPlayers},
      {"isPrivate", lobby.isPrivate},
      {"hostId", lobby.hostId},
      {"players", std::move(players)},
      {"availableSlots", lobby.availableSlots()},
      {"created", lobby.createdMs},
      {"lastUpdated", lobby.lastUpdatedMs},
      {"data", std::move(data)},
  };
}

// The host is also in the player list, so it has to be tested first or it would be seen as a plain
// member.
LobbyJson::Viewer LobbyJson::viewerFor(const LobbyRecord& lobby, const std::string& playerId) {
  if (lobby.hostId == playerId) return Viewer::Host;
  return lobby.hasPlayer(playerId) ? Viewer::Member : Viewer::Anyone;
}

}  // namespace services
