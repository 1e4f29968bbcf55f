#pragma once
// Players in this process's memory, kept in order of last use so the
// longest unused are found first. Thread-safe.

#include <list>
#include <mutex>
#include <unordered_map>

#include "apps/services/auth/AuthStore.h"

namespace services {

class MemoryAuthStore : public AuthStore {
 public:
  bool addPlayer(const std::string& tokenHash, const std::string& playerId, int64_t nowMs) override;
  std::optional<std::string> usePlayer(const std::string& tokenHash, int64_t usedSinceMs, int64_t nowMs) override;
  std::size_t trim(int64_t usedBeforeMs, std::size_t keep) override;
  std::size_t playerCount() const override;

 private:
  struct Player {
    std::string playerId;
    int64_t lastUsedMs = 0;
    std::list<std::string>::iterator inUseOrder;
  };

  void eraseLocked(const std::string& tokenHash);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Player> players_;
  // Token hashes, least recently used first.
  std::list<std::string> useOrder_;
};

}  // namespace services
