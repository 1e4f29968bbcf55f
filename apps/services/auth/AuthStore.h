#pragma once
// Where players and their credentials live: a player id per token hash, and
// when the token was last used. Tokens themselves are never stored (see
// TokenHash).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace services {

class AuthStore {
 public:
  virtual ~AuthStore() = default;
  // Records a new player, its token used at `nowMs`; false when the token
  // hash is already taken.
  virtual bool addPlayer(const std::string& tokenHash, const std::string& playerId, int64_t nowMs) = 0;
  // The player of a token last used at or after `usedSinceMs`, its last use
  // now `nowMs`; none for an unknown token. An older one is forgotten.
  virtual std::optional<std::string> usePlayer(const std::string& tokenHash, int64_t usedSinceMs,
                                               int64_t nowMs) = 0;
  // Forgets the players last used before `usedBeforeMs`, then the least
  // recently used ones beyond `keep`. Returns how many were forgotten.
  virtual std::size_t trim(int64_t usedBeforeMs, std::size_t keep) = 0;
  virtual std::size_t playerCount() const = 0;
};

}  // namespace services
