#include "apps/services/auth/AuthService.h"

#include <stdexcept>

#include "apps/services/Hex.h"
#include "apps/services/SecureRandom.h"
#include "apps/services/auth/TokenHash.h"

namespace services {

AuthService::NewPlayer AuthService::createPlayer() {
  const int64_t now = clock_.nowMs();
  // Room for the new player: never more than the limit, whatever the rate of sign-ins.
  store_.trim(now - limits_.idleExpiry.count(), limits_.maxPlayers > 0 ? limits_.maxPlayers - 1 : 0);
  // A collision of 256-bit tokens does not happen; the loop only keeps the
  // store's rule (one player per hash) explicit.
  for (int attempt = 0; attempt < 4; ++attempt) {
    NewPlayer player{SecureRandom::hex(kPlayerIdBytes), SecureRandom::hex(kTokenBytes)};
    if (store_.addPlayer(TokenHash::of(player.token), player.playerId, now)) return player;
  }
  throw std::runtime_error("could not make a unique token");
}

std::optional<std::string> AuthService::authenticate(std::string_view token) {
  if (!Hex::isLowercaseHex(token, kTokenBytes * 2)) return std::nullopt;
  const int64_t now = clock_.nowMs();
  return store_.usePlayer(TokenHash::of(token), now - limits_.idleExpiry.count(), now);
}

}  // namespace services
