#include "apps/services/auth/MemoryAuthStore.h"

#include <algorithm>

namespace services {

bool MemoryAuthStore::addPlayer(const std::string& tokenHash, const std::string& playerId, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (players_.contains(tokenHash)) return false;
  useOrder_.push_back(tokenHash);
  players_.emplace(tokenHash, Player{playerId, nowMs, std::prev(useOrder_.end())});
  return true;
}

std::optional<std::string> MemoryAuthStore::usePlayer(const std::string& tokenHash, int64_t usedSinceMs,
                                                      int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto it = players_.find(tokenHash);
  if (it == players_.end()) return std::nullopt;
  Player& player = it->second;
  if (player.lastUsedMs < usedSinceMs) {
    eraseLocked(tokenHash);
    return std::nullopt;
  }
  player.lastUsedMs = std::max(player.lastUsedMs, nowMs);
  useOrder_.splice(useOrder_.end(), useOrder_, player.inUseOrder);
  return player.playerId;
}

std::size_t MemoryAuthStore::trim(int64_t usedBeforeMs, std::size_t keep) {
  std::lock_guard lock(mutex_);
  std::size_t forgotten = 0;
  while (!useOrder_.empty() &&
         (players_.size() > keep || players_.at(useOrder_.front()).lastUsedMs < usedBeforeMs)) {
    eraseLocked(useOrder_.front());
    ++forgotten;
  }
  return forgotten;
}

std::size_t MemoryAuthStore::playerCount() const {
  std::lock_guard lock(mutex_);
  return players_.size();
}

void MemoryAuthStore::eraseLocked(const std::string& tokenHash) {
  auto it = players_.find(tokenHash);
  if (it == players_.end()) return;
  useOrder_.erase(it->second.inUseOrder);
  players_.erase(it);
}

}  // namespace services
