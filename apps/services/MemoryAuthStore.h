/*
 * Declares the in-memory AuthStore: a single map from token hash to player id, guarded by a
 * reader/writer lock that the methods take themselves.
 */
#pragma once
// Players in this process's memory. Thread-safe.

#include <shared_mutex>
#include <unordered_map>

#include "apps/services/AuthStore.h"

namespace services {

class MemoryAuthStore : public AuthStore {
 public:
  bool addPlayer(const std::string& tokenHash, const std::string& playerId) override;
  std::optional<std::string> playerForTokenHash(const std::string& tokenHash) const override;
  std::size_t playerCount() const override;

 private:
  // Mutable so that the const lookups can take it in shared mode.
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::string> players_;
};

}  // namespace services
