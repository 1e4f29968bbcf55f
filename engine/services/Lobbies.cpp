/*
 * Each lobby operation builds a request, takes a fresh ServiceCaller from the sign-in state and
 * hands both to SendServiceCall, together with the function that reads the answer. Without a
 * signed-in player the returned task has already failed and nothing is sent. No lobby is
 * remembered here, so a returned Lobby is a snapshot that later calls do not update.
 */
#include "engine/services/Lobbies.h"

#include <functional>

#include "engine/services/Authentication.h"
#include "engine/services/LobbyCodec.h"
#include "engine/services/LobbyServiceException.h"
#include "engine/services/ServiceCall.h"
#include "engine/services/ServicesContext.h"

namespace engine {

namespace {

std::string lobbyPath(const std::string& lobbyId) {
  // Paths that name a lobby are built from this, so its id is encoded the same way in each of
  // them.
  return "/v1/lobbies/" + ServiceConnection::encodeSegment(lobbyId);
}

template <class T>
Task<T> call(const ServiceCaller& caller, ServiceRequest request, ServiceReader<T> read) {
  // The exception type must be the one LobbyCodec throws: SendServiceCall catches only that type
  // around the reader, so another would escape the callback and leave the task unfinished.
  return SendServiceCall<LobbyServiceException, T>(caller, std::move(request), std::move(read));
}

// Task<void> still needs a reader that gives a value; the body is ignored, so any successful
// answer completes the call.
Unit nothing(const nlohmann::json&) { return {}; }

}  // namespace

Lobbies::Lobbies(ServicesContext& context, Authentication& authentication)
    : context_(context), authentication_(authentication) {}

ServiceCaller Lobbies::caller() const {
  // Built anew for each call because it copies the token and the signed-in flag; a kept one would
  // go on using old credentials after a new sign-in.
  return SignedInCaller(context_, authentication_, "Not signed in: sign in before using lobbies.");
}

Task<Lobby> Lobbies::CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options) {
  ServiceRequest request{ServiceRequest::Method::Post, "/v1/lobbies", LobbyCodec::createRequest(name, maxPlayers, options)};
  return call<Lobby>(caller(), std::move(request), &LobbyCodec::lobby);
}

Task<QueryResponse> Lobbies::QueryLobbies(const QueryLobbiesOptions& options) {
  ServiceRequest request{ServiceRequest::Method::Post, "/v1/lobbies/query", LobbyCodec::queryRequest(options)};
  return call<QueryResponse>(caller(), std::move(request), &LobbyCodec::queryResponse);
}

Task<Lobby> Lobbies::JoinLobbyById(const std::string& lobbyId) {
  ServiceRequest request{ServiceRequest::Method::Post, lobbyPath(lobbyId) + "/join"};
  return call<Lobby>(caller(), std::move(request), &LobbyCodec::lobby);
}

Task<std::vector<std::string>> Lobbies::GetJoinedLobbies() {
  ServiceRequest request{ServiceRequest::Method::Get, "/v1/lobbies/joined"};
  return call<std::vector<std::string>>(caller(), std::move(request), &LobbyCodec::lobbyIds);
}

Task<void> Lobbies::RemovePlayer(const std::string& lobbyId, const std::string& playerId) {
  ServiceRequest request{ServiceRequest::Method::Delete,
                         lobbyPath(lobbyId) + "/players/" + ServiceConnection::encodeSegment(playerId)};
  return call<void>(caller(), std::move(request), &nothing);
}

Task<void> Lobbies::DeleteLobby(const std::string& lobbyId) {
  ServiceRequest request{ServiceRequest::Method::Delete, lobbyPath(lobbyId)};
  return call<void>(caller(), std::move(request), &nothing);
}

Task<void> Lobbies::SendHeartbeatPing(const std::string& lobbyId) {
  ServiceRequest request{ServiceRequest::Method::Post, lobbyPath(lobbyId) + "/heartbeat"};
  return call<void>(caller(), std::move(request), &nothing);
}

}  // namespace engine
