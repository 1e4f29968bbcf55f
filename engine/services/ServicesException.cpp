/*
 * Translates error reasons to and from their text names by linear search through one table, so
 * both directions agree.
 */
#include "engine/services/ServicesException.h"

#include <array>
#include <utility>

namespace engine {

namespace {

using Reason = ServicesErrorReason;

// A new enum value needs a row here and a larger size. Raising the size without adding the row
// would leave a null name, which the parser would then compare against.
constexpr std::array<std::pair<Reason, const char*>, 24> kNames{{
    {Reason::Unknown, "Unknown"},
    {Reason::InvalidArgument, "InvalidArgument"},
    {Reason::MalformedRequest, "MalformedRequest"},
    {Reason::PayloadTooLarge, "PayloadTooLarge"},
    {Reason::Unauthorized, "Unauthorized"},
    {Reason::InvalidToken, "InvalidToken"},
    {Reason::Forbidden, "Forbidden"},
    {Reason::NotFound, "NotFound"},
    {Reason::LobbyNotFound, "LobbyNotFound"},
    {Reason::LobbyFull, "LobbyFull"},
    {Reason::LobbyPrivate, "LobbyPrivate"},
    {Reason::PlayerNotFound, "PlayerNotFound"},
    {Reason::RateLimited, "RateLimited"},
    {Reason::AllocationNotFound, "AllocationNotFound"},
    {Reason::JoinCodeNotFound, "JoinCodeNotFound"},
    {Reason::AllocationFull, "AllocationFull"},
    {Reason::TooManyAllocations, "TooManyAllocations"},
    {Reason::InternalError, "InternalError"},
    {Reason::ServiceUnavailable, "ServiceUnavailable"},
    {Reason::NetworkError, "NetworkError"},
    {Reason::Timeout, "Timeout"},
    {Reason::InvalidResponse, "InvalidResponse"},
    {Reason::NotInitialized, "NotInitialized"},
    {Reason::InvalidConfiguration, "InvalidConfiguration"},
}};

}  // namespace

// A value without a row reads as "Unknown"; the names are literals, so the pointer stays valid for
// the whole run.
const char* ServicesErrorReasonName(ServicesErrorReason reason) {
  for (const auto& [value, name] : kNames) {
    if (value == reason) return name;
  }
  return "Unknown";
}

// The match is exact and case-sensitive: "lobbyFull" gives Unknown, which refusal() takes as a
// sign to keep the reason drawn from the HTTP status.
ServicesErrorReason ParseServicesErrorReason(std::string_view name) {
  for (const auto& [value, known] : kNames) {
    if (name == known) return value;
  }
  return ServicesErrorReason::Unknown;
}

}  // namespace engine
