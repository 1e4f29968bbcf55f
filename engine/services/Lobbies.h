#pragma once
// The lobby service: create, find, join and leave lobbies, and keep a
// hosted one alive.
//
// Every call needs a signed-in player and completes on the World's main
// thread. Every failure is a LobbyServiceException: the service's refusals
// (LobbyNotFound, LobbyFull, LobbyPrivate, PlayerNotFound, Forbidden,
// InvalidArgument, RateLimited, ...), NetworkError and Timeout when no answer
// came, and Unauthorized when not signed in.
//
// Service rules worth knowing: a lobby whose host sends no heartbeat for the
// service's timeout (30 s by default) is hidden from queries and refuses
// joins; when the host leaves, the player who joined next becomes host; the
// lobby is deleted when its last player leaves.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/services/CreateLobbyOptions.h"
#include "engine/services/Lobby.h"
#include "engine/services/QueryLobbiesOptions.h"

namespace engine {

struct ServiceCaller;
struct ServicesContext;
class Authentication;

class Lobbies {
 public:
  Lobbies(ServicesContext& context, Authentication& authentication);

  // The caller becomes host and first player. Gives the lobby with all its data.
  Task<Lobby> CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options = {});
  // One page of public, active lobbies with their public data.
  Task<QueryResponse> QueryLobbies(const QueryLobbiesOptions& options = {});
  // Joins (or, when already in it, just reads) a lobby; gives it with its
  // member data.
  Task<Lobby> JoinLobbyById(const std::string& lobbyId);
  // The ids of every lobby the player is in, hosted ones included.
  Task<std::vector<std::string>> GetJoinedLobbies();
  // The player itself, or the host, may remove a player.
  Task<void> RemovePlayer(const std::string& lobbyId, const std::string& playerId);
  // Host only.
  Task<void> DeleteLobby(const std::string& lobbyId);
  // Host only: keeps the lobby active.
  Task<void> SendHeartbeatPing(const std::string& lobbyId);

 private:
  ServiceCaller caller() const;

  ServicesContext& context_;
  Authentication& authentication_;
};

}  // namespace engine
