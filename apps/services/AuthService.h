#pragma once
// Anonymous players: sign-in makes a player id and a bearer token (256 random
// bits); every later call presents the token. Only the token's hash is kept.

#include <optional>
#include <string>
#include <string_view>

#include "apps/services/AuthStore.h"

namespace services {

class AuthService {
 public:
  struct NewPlayer {
    std::string playerId;
    std::string token;
  };

  explicit AuthService(AuthStore& store) : store_(store) {}

  NewPlayer createPlayer();
  // The player holding `token`, or none for a malformed or unknown token.
  std::optional<std::string> authenticate(std::string_view token) const;

  static constexpr std::size_t kTokenBytes = 32;
  static constexpr std::size_t kPlayerIdBytes = 16;

 private:
  AuthStore& store_;
};

}  // namespace services
