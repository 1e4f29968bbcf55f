/*
 * Maps token hashes to player ids in one hash map, with lookups sharing the lock and additions
 * holding it alone.
 */
#include "apps/services/MemoryAuthStore.h"

#include <mutex>

namespace services {

bool MemoryAuthStore::addPlayer(const std::string& tokenHash, const std::string& playerId) {
  std::unique_lock lock(mutex_);
  // emplace leaves an existing entry alone, so a hash that is already present keeps its first
  // player and the result is false.
  return players_.emplace(tokenHash, playerId).second;
}

std::optional<std::string> MemoryAuthStore::playerForTokenHash(const std::string& tokenHash) const {
  std::shared_lock lock(mutex_);
  auto it = players_.find(tokenHash);
  if (it == players_.end()) return std::nullopt;
  return it->second;
}

std::size_t MemoryAuthStore::playerCount() const {
  std::shared_lock lock(mutex_);
  return players_.size();
}

}  // namespace services
