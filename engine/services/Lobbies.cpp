#include "engine/services/Lobbies.h"

#include <functional>

#include "engine/services/Authentication.h"
#include "engine/services/LobbyCodec.h"
#include "engine/services/LobbyServiceException.h"
#include "engine/services/ServicesContext.h"

namespace engine {

namespace {

template <class T>
using Reader = std::function<typename Task<T>::Value(const nlohmann::json&)>;

std::exception_ptr failed(ServicesErrorReason reason, const std::string& message) {
  return std::make_exception_ptr(LobbyServiceException(reason, message));
}

std::string lobbyPath(const std::string& lobbyId) {
  return "/v1/lobbies/" + ServiceConnection::encodeSegment(lobbyId);
}

// Sends one lobby call for the signed-in player and completes its task with
// `read`'s view of the answer.
template <class T>
Task<T> call(ServicesContext& context, bool signedIn, const std::string& token, std::function<void()> signOut,
             ServiceRequest request, Reader<T> read) {
  if (!signedIn || !context.connection) {
    return Task<T>::fromException(
        failed(ServicesErrorReason::Unauthorized, "Not signed in: sign in before using lobbies."));
  }
  request.token = token;
  TaskSource<T> source;
  context.connection->send(std::move(request), [signOut = std::move(signOut), source, read = std::move(read)](
                                                   ServiceOutcome outcome) mutable {
    if (const auto* failure = std::get_if<ServiceFailure>(&outcome)) {
      // The service no longer knows this player (it restarted, say).
      if (failure->reason == ServicesErrorReason::InvalidToken) signOut();
      source.setException(failed(failure->reason, failure->message));
      return;
    }
    std::optional<typename Task<T>::Value> value;
    try {
      value = read(std::get<ServiceResponse>(outcome).body);
    } catch (const LobbyServiceException&) {
      source.setException(std::current_exception());
      return;
    }
    source.setValue(std::move(*value));
  });
  return source.task();
}

Unit nothing(const nlohmann::json&) { return {}; }

}  // namespace

Lobbies::Lobbies(ServicesContext& context, Authentication& authentication)
    : context_(context), authentication_(authentication) {}

bool Lobbies::signedIn() const { return authentication_.IsSignedIn(); }

const std::string& Lobbies::token() const { return authentication_.token(); }

std::function<void()> Lobbies::signOut() const {
  Authentication& authentication = authentication_;
  return [&authentication] { authentication.forgetCredentials(); };
}

Task<Lobby> Lobbies::CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options) {
  ServiceRequest request{ServiceRequest::Method::Post, "/v1/lobbies", LobbyCodec::createRequest(name, maxPlayers, options)};
  return call<Lobby>(context_, signedIn(), token(), signOut(), std::move(request), &LobbyCodec::lobby);
}

Task<QueryResponse> Lobbies::QueryLobbies(const QueryLobbiesOptions& options) {
  ServiceRequest request{ServiceRequest::Method::Post, "/v1/lobbies/query", LobbyCodec::queryRequest(options)};
  return call<QueryResponse>(context_, signedIn(), token(), signOut(), std::move(request),
                             &LobbyCodec::queryResponse);
}

Task<Lobby> Lobbies::JoinLobbyById(const std::string& lobbyId) {
  ServiceRequest request{ServiceRequest::Method::Post, lobbyPath(lobbyId) + "/join"};
  return call<Lobby>(context_, signedIn(), token(), signOut(), std::move(request), &LobbyCodec::lobby);
}

Task<std::vector<std::string>> Lobbies::GetJoinedLobbies() {
  ServiceRequest request{ServiceRequest::Method::Get, "/v1/lobbies/joined"};
  return call<std::vector<std::string>>(context_, signedIn(), token(), signOut(), std::move(request),
                                        &LobbyCodec::lobbyIds);
}

Task<void> Lobbies::RemovePlayer(const std::string& lobbyId, const std::string& playerId) {
  ServiceRequest request{ServiceRequest::Method::Delete,
                         lobbyPath(lobbyId) + "/players/" + ServiceConnection::encodeSegment(playerId)};
  return call<void>(context_, signedIn(), token(), signOut(), std::move(request), &nothing);
}

Task<void> Lobbies::DeleteLobby(const std::string& lobbyId) {
  ServiceRequest request{ServiceRequest::Method::Delete, lobbyPath(lobbyId)};
  return call<void>(context_, signedIn(), token(), signOut(), std::move(request), &nothing);
}

Task<void> Lobbies::SendHeartbeatPing(const std::string& lobbyId) {
  ServiceRequest request{ServiceRequest::Method::Post, lobbyPath(lobbyId) + "/heartbeat"};
  return call<void>(context_, signedIn(), token(), signOut(), std::move(request), &nothing);
}

}  // namespace engine
