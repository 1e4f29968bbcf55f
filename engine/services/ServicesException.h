#pragma once
// Failures of the game services. Each service has its own kind (lobby, relay,
// sign-in, initialisation), so callers can catch one service's failures and
// let the others through; every kind carries a reason code and the message
// text to show or store.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

enum class ServicesErrorReason {
  Unknown,
  // The request was refused as it stands.
  InvalidArgument,
  MalformedRequest,
  PayloadTooLarge,
  // Not signed in, or the credentials are not (or no longer) valid.
  Unauthorized,
  InvalidToken,
  // Signed in, but not allowed to do this (not the host, not oneself).
  Forbidden,
  NotFound,
  LobbyNotFound,
  LobbyFull,
  LobbyPrivate,
  PlayerNotFound,
  RateLimited,
  // Refusals of the relay service.
  AllocationNotFound,
  JoinCodeNotFound,
  AllocationFull,
  TooManyAllocations,
  // The service failed or is unavailable.
  InternalError,
  ServiceUnavailable,
  // The call did not get an answer: no connection, or no reply in time.
  NetworkError,
  Timeout,
  // The answer could not be understood.
  InvalidResponse,
  // The client is not ready: Initialize has not run or the address is wrong.
  NotInitialized,
  InvalidConfiguration,
};

// The reason's name as the services spell it ("LobbyFull").
const char* ServicesErrorReasonName(ServicesErrorReason reason);
// The reason for a name; Unknown for names this client does not know.
ServicesErrorReason ParseServicesErrorReason(std::string_view name);

class ServicesException : public std::runtime_error {
 public:
  ServicesException(ServicesErrorReason reason, const std::string& message)
      : std::runtime_error(message), reason_(reason) {}

  ServicesErrorReason reason() const { return reason_; }
  const char* reasonName() const { return ServicesErrorReasonName(reason_); }

 private:
  ServicesErrorReason reason_;
};

}  // namespace engine
