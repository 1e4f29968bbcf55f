#pragma once
// Anonymous players: sign-in makes a player id and a bearer token (256 random
// bits); every later call presents the token. Only the token's hash is kept.
//
// A token unused for `idleExpiry` stops working, and every accepted use
// renews it. The store keeps at most `maxPlayers`: each new player first
// forgets the expired ones, then the longest unused beyond the limit.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "apps/services/auth/AuthStore.h"
#include "apps/services/ServerClock.h"

namespace services {

struct AuthLimits {
  std::chrono::milliseconds idleExpiry{7LL * 24 * 3'600'000};
  std::size_t maxPlayers = 100'000;
};

class AuthService {
 public:
  struct NewPlayer {
    std::string playerId;
    std::string token;
  };

  AuthService(AuthStore& store, const ServerClock& clock, AuthLimits limits)
      : store_(store), clock_(clock), limits_(limits) {}

  NewPlayer createPlayer();
  // The player holding `token`, or none for a malformed, unknown or expired
  // token. Renews the token.
  std::optional<std::string> authenticate(std::string_view token);

  static constexpr std::size_t kTokenBytes = 32;
  static constexpr std::size_t kPlayerIdBytes = 16;

 private:
  AuthStore& store_;
  const ServerClock& clock_;
  AuthLimits limits_;
};

}  // namespace services
