/*
 * Declares the in-process LobbyStore, whose one mutex covers the lobby map and the two indexes
 * derived from it.
 */
#pragma once
// Lobbies in this process's memory, behind one reader/writer lock.

#include <set>
#include <shared_mutex>
#include <unordered_map>

#include "apps/services/lobby/LobbyStore.h"

namespace services {

class MemoryLobbyStore : public LobbyStore {
 public:
  bool insert(LobbyRecord lobby) override;
  std::optional<LobbyRecord> find(const std::string& id) const override;
  bool update(const std::string& id, const Change& change) override;
  std::vector<LobbyRecord> page(const LobbyPageRequest& request) const override;
  std::vector<std::string> lobbiesWithPlayer(const std::string& playerId) const override;
  std::size_t eraseStale(int64_t heartbeatBeforeMs) override;
  std::size_t size() const override;

 private:
  using OrderKey = std::pair<int64_t, std::string>;

  // These three helpers take no lock; the caller must already hold mutex_ exclusively.
  void indexPlayers(const LobbyRecord& lobby);
  void unindexPlayers(const LobbyRecord& lobby);
  void eraseLocked(const std::string& id);

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, LobbyRecord> lobbies_;
  // The id breaks ties between lobbies created in the same millisecond.
  std::set<OrderKey> order_;
  // A player in no lobby has no entry; the inner set is sorted, which gives lobbiesWithPlayer()
  // its order.
  std::unordered_map<std::string, std::set<std::string>> lobbiesByPlayer_;
};

}  // namespace services
