#pragma once
// Where players and their credentials live: a player id per token hash.
// Tokens themselves are never stored (see TokenHash).

#include <optional>
#include <string>

namespace services {

class AuthStore {
 public:
  virtual ~AuthStore() = default;
  // Records a new player; false when the token hash is already taken.
  virtual bool addPlayer(const std::string& tokenHash, const std::string& playerId) = 0;
  virtual std::optional<std::string> playerForTokenHash(const std::string& tokenHash) const = 0;
  virtual std::size_t playerCount() const = 0;
};

}  // namespace services
