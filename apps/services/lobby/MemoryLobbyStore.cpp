/*
 * Keeps each lobby once in a hash map and mirrors it in two indexes: an ordered set of creation
 * time and id, which page() walks, and a map from player to lobby ids. insert(), update() and
 * eraseLocked() change the map and its indexes under the exclusive lock, so a reader holding the
 * shared lock sees them agree. Lookups return copies, so a result stays valid after the lock is
 * released.
 */
#include "apps/services/lobby/MemoryLobbyStore.h"

#include <algorithm>
#include <mutex>

namespace services {

namespace {

// A heartbeat exactly at the bound passes, and an empty filter list accepts the lobby, since
// all_of is true for an empty range.
bool wanted(const LobbyRecord& lobby, const LobbyPageRequest& request) {
  if (request.publicOnly && lobby.isPrivate) return false;
  if (lobby.lastHeartbeatMs < request.heartbeatSinceMs) return false;
  return std::all_of(request.filters.begin(), request.filters.end(),
                     [&](const LobbyFilter& filter) { return filter.matches(lobby); });
}

}  // namespace

bool MemoryLobbyStore::insert(LobbyRecord lobby) {
  std::unique_lock lock(mutex_);
  if (lobbies_.contains(lobby.id)) return false;
  order_.emplace(lobby.createdMs, lobby.id);
  indexPlayers(lobby);
  // The key needs its own copy because the record holding the id is moved into the map as well.
  std::string id = lobby.id;
  lobbies_.emplace(std::move(id), std::move(lobby));
  return true;
}

std::optional<LobbyRecord> MemoryLobbyStore::find(const std::string& id) const {
  std::shared_lock lock(mutex_);
  auto it = lobbies_.find(id);
  if (it == lobbies_.end()) return std::nullopt;
  return it->second;
}

bool MemoryLobbyStore::update(const std::string& id, const Change& change) {
  std::unique_lock lock(mutex_);
  auto it = lobbies_.find(id);
  if (it == lobbies_.end()) return false;
  // The change works on a copy, so a throwing change leaves the lobby as it was.
  LobbyRecord changed = it->second;
  // Runs under the exclusive lock, which is not recursive, so the change must not call back into
  // this store.
  const After after = change(changed);
  if (after == After::Erase) {
    eraseLocked(id);
    return true;
  }
  // Old players come out before the new ones go in; the other way round, a player in both lists
  // would lose the entry. order_ is not touched, which is why id and creation time must stay the
  // same.
  unindexPlayers(it->second);
  indexPlayers(changed);
  it->second = std::move(changed);
  return true;
}

std::vector<LobbyRecord> MemoryLobbyStore::page(const LobbyPageRequest& request) const {
  std::shared_lock lock(mutex_);
  std::vector<LobbyRecord> out;
  const auto take = [&](const OrderKey& key) {
    const LobbyRecord& lobby = lobbies_.at(key.second);
    if (wanted(lobby, request)) out.push_back(lobby);
    return out.size() < request.limit;
  };
  if (request.limit == 0) return out;
  if (!request.descending) {
    auto it = request.after ? order_.upper_bound({request.after->createdMs, request.after->id}) : order_.begin();
    for (; it != order_.end(); ++it) {
      if (!take(*it)) break;
    }
  } else {
    // lower_bound finds the cursor's own place and the loop steps back before reading, so the
    // cursor is excluded. With keys at 10, 20 and 30 and a cursor at 20, descending starts at 10
    // and ascending at 30. The cursor's lobby may be gone by then.
    auto it = request.after ? order_.lower_bound({request.after->createdMs, request.after->id}) : order_.end();
    while (it != order_.begin()) {
      --it;
      if (!take(*it)) break;
    }
  }
  return out;
}

std::vector<std::string> MemoryLobbyStore::lobbiesWithPlayer(const std::string& playerId) const {
  std::shared_lock lock(mutex_);
  auto it = lobbiesByPlayer_.find(playerId);
  if (it == lobbiesByPlayer_.end()) return {};
  return {it->second.begin(), it->second.end()};
}

std::size_t MemoryLobbyStore::eraseStale(int64_t heartbeatBeforeMs) {
  std::unique_lock lock(mutex_);
  // Ids are gathered first because eraseLocked() removes entries from the map being walked.
  std::vector<std::string> stale;
  for (const auto& [id, lobby] : lobbies_) {
    if (lobby.lastHeartbeatMs < heartbeatBeforeMs) stale.push_back(id);
  }
  for (const auto& id : stale) eraseLocked(id);
  return stale.size();
}

std::size_t MemoryLobbyStore::size() const {
  std::shared_lock lock(mutex_);
  return lobbies_.size();
}

void MemoryLobbyStore::indexPlayers(const LobbyRecord& lobby) {
  for (const auto& player : lobby.players) lobbiesByPlayer_[player].insert(lobby.id);
}

void MemoryLobbyStore::unindexPlayers(const LobbyRecord& lobby) {
  for (const auto& player : lobby.players) {
    auto it = lobbiesByPlayer_.find(player);
    if (it == lobbiesByPlayer_.end()) continue;
    it->second.erase(lobby.id);
    if (it->second.empty()) lobbiesByPlayer_.erase(it);
  }
}

// The caller holds the exclusive lock. The record goes last, since both indexes are cleared from
// its fields.
void MemoryLobbyStore::eraseLocked(const std::string& id) {
  auto it = lobbies_.find(id);
  if (it == lobbies_.end()) return;
  unindexPlayers(it->second);
  order_.erase({it->second.createdMs, id});
  lobbies_.erase(it);
}

}  // namespace services
