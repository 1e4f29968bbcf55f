#pragma once
// Where lobbies live. The rules (who may do what, expiry, views) are in
// LobbyService; a store only keeps records, applies changes atomically and
// walks them in (created, id) order. The in-memory store serves one server;
// a networked store can take its place when several servers share lobbies.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/services/lobby/LobbyFilter.h"
#include "apps/services/lobby/LobbyRecord.h"

namespace services {

// A position in the (created, id) order.
struct LobbyCursor {
  int64_t createdMs = 0;
  std::string id;
};

struct LobbyPageRequest {
  // Start after this position (exclusive); from the first lobby when empty.
  std::optional<LobbyCursor> after;
  bool descending = false;
  // Only lobbies with a heartbeat at or after this time.
  int64_t heartbeatSinceMs = 0;
  bool publicOnly = true;
  std::vector<LobbyFilter> filters;
  std::size_t limit = 10;
};

class LobbyStore {
 public:
  // What a change asks the store to do with the lobby afterwards.
  enum class After { Keep, Erase };
  using Change = std::function<After(LobbyRecord&)>;

  virtual ~LobbyStore() = default;

  // Adds a lobby; false when its id is taken.
  virtual bool insert(LobbyRecord lobby) = 0;
  virtual std::optional<LobbyRecord> find(const std::string& id) const = 0;
  // Runs `change` on the lobby with no other change in between; false when
  // the lobby does not exist. The change may throw to leave it untouched.
  // It must not change the id or the creation time.
  virtual bool update(const std::string& id, const Change& change) = 0;
  // Matching lobbies in order, at most `limit`.
  virtual std::vector<LobbyRecord> page(const LobbyPageRequest& request) const = 0;
  // Ids of the lobbies whose players include `playerId`, in id order.
  virtual std::vector<std::string> lobbiesWithPlayer(const std::string& playerId) const = 0;
  // Deletes every lobby whose last heartbeat is before `heartbeatBeforeMs`.
  virtual std::size_t eraseStale(int64_t heartbeatBeforeMs) = 0;
  virtual std::size_t size() const = 0;
};

}  // namespace services
