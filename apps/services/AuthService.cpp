#include "apps/services/AuthService.h"

#include <stdexcept>

#include "apps/services/Hex.h"
#include "apps/services/SecureRandom.h"
#include "apps/services/TokenHash.h"

namespace services {

AuthService::NewPlayer AuthService::createPlayer() {
  // A collision of 256-bit tokens does not happen; the loop only keeps the
  // store's rule (one player per hash) explicit.
  for (int attempt = 0; attempt < 4; ++attempt) {
    NewPlayer player{SecureRandom::hex(kPlayerIdBytes), SecureRandom::hex(kTokenBytes)};
    if (store_.addPlayer(TokenHash::of(player.token), player.playerId)) return player;
  }
  throw std::runtime_error("could not make a unique token");
}

std::optional<std::string> AuthService::authenticate(std::string_view token) const {
  if (!Hex::isLowercaseHex(token, kTokenBytes * 2)) return std::nullopt;
  return store_.playerForTokenHash(TokenHash::of(token));
}

}  // namespace services
