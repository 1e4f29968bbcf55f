/*
 * Pairs each kind of refusal with its status and reason code in a named factory, so call sites
 * pick a kind instead of numbers. A factory only builds the error; the caller has to throw it.
 * ServicesServer::handle() catches it and copies status(), reason() and what() into the reply.
 * Factories that take a message leave the wording to the caller, while the others have fixed text.
 */
#pragma once
// A refused request: the HTTP status, a machine-readable reason code and a
// human message. Thrown by request parsing and by the services; the HTTP
// layer turns it into {"error": {"reason": ..., "message": ...}}.

#include <stdexcept>
#include <string>

namespace services {

// Being a std::runtime_error, it has to be caught before std::exception, or the refusal would be
// answered as a 500.
class ServiceError : public std::runtime_error {
 public:
  ServiceError(int status, std::string reason, const std::string& message)
      : std::runtime_error(message), status_(status), reason_(std::move(reason)) {}

  int status() const { return status_; }
  const std::string& reason() const { return reason_; }

  static ServiceError invalidArgument(const std::string& message) { return {400, "InvalidArgument", message}; }
  static ServiceError malformedRequest(const std::string& message) { return {400, "MalformedRequest", message}; }
  static ServiceError unauthorized(const std::string& message) { return {401, "Unauthorized", message}; }
  // Used both for an Authorization header of the wrong form and for a token that authenticate()
  // does not accept, so the reply is the same for either.
  static ServiceError invalidToken() { return {401, "InvalidToken", "The credentials are not valid."}; }
  static ServiceError forbidden(const std::string& message) { return {403, "Forbidden", message}; }
  static ServiceError lobbyNotFound() { return {404, "LobbyNotFound", "The lobby does not exist or has expired."}; }
  static ServiceError playerNotFound() { return {404, "PlayerNotFound", "The player is not in the lobby."}; }
  static ServiceError lobbyFull() { return {409, "LobbyFull", "The lobby is full."}; }
  static ServiceError tooManyLobbies() {
    return {409, "TooManyLobbies", "This player already hosts as many lobbies as allowed."};
  }
  static ServiceError lobbyPrivate() { return {403, "LobbyPrivate", "The lobby is private."}; }
  static ServiceError allocationNotFound() {
    return {404, "AllocationNotFound", "The relay allocation does not exist or has ended."};
  }
  static ServiceError joinCodeNotFound() {
    return {404, "JoinCodeNotFound", "No relay allocation has this join code, or it has ended."};
  }
  static ServiceError allocationFull() { return {409, "AllocationFull", "The relay allocation is full."}; }
  static ServiceError tooManyAllocations() {
    return {409, "TooManyAllocations", "This player already holds as many relay allocations as allowed."};
  }
  // Carries no waiting time; spend() puts that in the reply's Retry-After header before throwing
  // this.
  static ServiceError rateLimited() { return {429, "RateLimited", "Too many requests; try again shortly."}; }

 private:
  int status_;
  std::string reason_;
};

}  // namespace services
