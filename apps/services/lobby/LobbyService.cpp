/*
 * Applies the lobby rules on top of the store. Public calls first run the sweep if it is due;
 * those that change an existing lobby do their checks and edits inside a callback given to the
 * store's update, which works on the record it is handed and answers whether to keep or erase it.
 * A refusal is thrown out of that callback, and an update that finds no lobby becomes
 * LobbyNotFound. Creation is the one path serialized by a mutex of its own.
 */
#include "apps/services/lobby/LobbyService.h"

#include <algorithm>

#include "apps/services/Hex.h"
#include "apps/services/SecureRandom.h"
#include "apps/services/ServiceError.h"

namespace services {

namespace {
// Used both to draw ids and to check them, so 16 bytes here mean 32 hex digits in isLobbyId;
// changing it makes ids already handed out invalid.
constexpr std::size_t kIdBytes = 16;
}

// Store, clock and log are kept as references and must outlive the service.
LobbyService::LobbyService(LobbyStore& store, const ServerClock& clock, ServerLog& log,
                           LobbyServiceSettings settings)
    : store_(store), clock_(clock), log_(log), settings_(settings) {}

bool LobbyService::isLobbyId(std::string_view text) { return Hex::isLowercaseHex(text, kIdBytes * 2); }

// The bound is strict: with the default 30,000 ms, an age of 29,999 is active and 30,000 is not.
bool LobbyService::active(const LobbyRecord& lobby, int64_t nowMs) const {
  return nowMs - lobby.lastHeartbeatMs < settings_.heartbeatTimeout.count();
}

std::size_t LobbyService::freeHiddenLobbiesOf(const std::string& playerId, int64_t nowMs) {
  std::size_t live = 0;
  std::size_t freed = 0;
  for (const std::string& id : store_.lobbiesWithPlayer(playerId)) {
    // Read first: most lobbies a player is in are someone else's or active.
    const std::optional<LobbyRecord> found = store_.find(id);
    if (!found || found->hostId != playerId) continue;
    if (active(*found, nowMs)) {
      ++live;
      continue;
    }
    // The copy read above may be out of date, so host and age are tested again on the record being
    // updated before it is erased.
    store_.update(id, [&](const LobbyRecord& lobby) {
      if (lobby.hostId != playerId) return LobbyStore::After::Keep;
      if (active(lobby, nowMs)) {
        ++live;  // its heartbeat came in meanwhile
        return LobbyStore::After::Keep;
      }
      ++freed;
      return LobbyStore::After::Erase;
    });
  }
  if (freed > 0) log_.info("hiddenLobbiesFreed", {{"player", playerId}, {"count", freed}});
  return live;
}

LobbyRecord LobbyService::create(const std::string& playerId, CreateLobbyRequest request) {
  sweepIfDue();
  // Held from the count to the insert; otherwise two creations by one host could both count two
  // lobbies and end with four under a limit of three.
  std::lock_guard lock(createMutex_);
  const int64_t now = clock_.nowMs();
  if (freeHiddenLobbiesOf(playerId, now) >= settings_.maxLobbiesPerHost) throw ServiceError::tooManyLobbies();
  LobbyRecord lobby;
  lobby.name = std::move(request.name);
  lobby.maxPlayers = request.maxPlayers;
  lobby.isPrivate = request.isPrivate;
  lobby.hostId = playerId;
  lobby.players = {playerId};
  lobby.data = std::move(request.data);
  lobby.createdMs = lobby.lastUpdatedMs = lobby.lastHeartbeatMs = now;
  // A refused insert means the id is taken, so another is drawn.
  do {
    lobby.id = SecureRandom::hex(kIdBytes);
  } while (!store_.insert(lobby));
  return lobby;
}

QueryPage LobbyService::query(const QueryRequest& request) {
  sweepIfDue();
  LobbyPageRequest page;
  if (request.continuation) page.after = request.continuation->after;
  page.descending = request.descending;
  // Matches the strict test in active: at time 100,000 with a timeout of 30,000 the bound is
  // 70,001, the oldest heartbeat that still counts.
  page.heartbeatSinceMs = clock_.nowMs() - settings_.heartbeatTimeout.count() + 1;
  page.publicOnly = true;
  page.filters = request.filters;
  // One more than asked tells whether another page follows.
  page.limit = request.count + 1;

  QueryPage result;
  result.results = store_.page(page);
  // For a count of 10, eleven are asked for. If all come back, the extra one is dropped and the
  // token points at the tenth, so the next page begins with the dropped lobby. The count is at
  // least 1, so back() has an element.
  if (result.results.size() > request.count) {
    result.results.resize(request.count);
    const LobbyRecord& last = result.results.back();
    result.next = ContinuationToken{{last.createdMs, last.id}, request.descending};
  }
  return result;
}

LobbyRecord LobbyService::join(const std::string& playerId, const std::string& lobbyId) {
  sweepIfDue();
  const int64_t now = clock_.nowMs();
  LobbyRecord joined;
  const bool found = store_.update(lobbyId, [&](LobbyRecord& lobby) {
    if (!active(lobby, now)) throw ServiceError::lobbyNotFound();
    // Membership is tested before privacy and space, so a player already inside gets the lobby
    // back even when it is private or full, and its update time stays as it was.
    if (!lobby.hasPlayer(playerId)) {
      if (lobby.isPrivate) throw ServiceError::lobbyPrivate();
      if (lobby.availableSlots() <= 0) throw ServiceError::lobbyFull();
      lobby.players.push_back(playerId);
      lobby.lastUpdatedMs = now;
    }
    // Copied within the callback, so the caller gets the lobby as this join left it.
    joined = lobby;
    return LobbyStore::After::Keep;
  });
  if (!found) throw ServiceError::lobbyNotFound();
  return joined;
}

// Inactive lobbies are listed too, until they are erased.
std::vector<std::string> LobbyService::joinedLobbies(const std::string& playerId) {
  sweepIfDue();
  return store_.lobbiesWithPlayer(playerId);
}

void LobbyService::removePlayer(const std::string& callerId, const std::string& lobbyId,
                                const std::string& playerId) {
  sweepIfDue();
  const int64_t now = clock_.nowMs();
  const bool found = store_.update(lobbyId, [&](LobbyRecord& lobby) {
    if (callerId != playerId && callerId != lobby.hostId) {
      throw ServiceError::forbidden("Only the host may remove other players.");
    }
    auto it = std::find(lobby.players.begin(), lobby.players.end(), playerId);
    if (it == lobby.players.end()) throw ServiceError::playerNotFound();
    lobby.players.erase(it);
    if (lobby.players.empty()) return LobbyStore::After::Erase;
    // Done after the erase, so front() is the next in joining order: with A, B, C and host A
    // leaving, B becomes host and stays first. The heartbeat time is not renewed, so B has just
    // what is left of the timeout.
    if (lobby.hostId == playerId) lobby.hostId = lobby.players.front();
    lobby.lastUpdatedMs = now;
    return LobbyStore::After::Keep;
  });
  if (!found) throw ServiceError::lobbyNotFound();
}

void LobbyService::deleteLobby(const std::string& callerId, const std::string& lobbyId) {
  sweepIfDue();
  const bool found = store_.update(lobbyId, [&](LobbyRecord& lobby) {
    if (callerId != lobby.hostId) throw ServiceError::forbidden("Only the host may delete the lobby.");
    return LobbyStore::After::Erase;
  });
  if (!found) throw ServiceError::lobbyNotFound();
}

// There is no activity test, so a lobby that went inactive comes back as long as it has not been
// erased.
void LobbyService::heartbeat(const std::string& callerId, const std::string& lobbyId) {
  sweepIfDue();
  const int64_t now = clock_.nowMs();
  const bool found = store_.update(lobbyId, [&](LobbyRecord& lobby) {
    if (callerId != lobby.hostId) throw ServiceError::forbidden("Only the host may send the heartbeat.");
    lobby.lastHeartbeatMs = lobby.lastUpdatedMs = now;
    return LobbyStore::After::Keep;
  });
  if (!found) throw ServiceError::lobbyNotFound();
}

void LobbyService::sweepIfDue() {
  const int64_t now = clock_.nowMs();
  int64_t due = nextSweepMs_.load();
  if (now < due) return;
  // One caller sweeps; the others go on.
  if (!nextSweepMs_.compare_exchange_strong(due, now + settings_.sweepInterval.count())) return;
  const std::size_t expired = store_.eraseStale(now - settings_.lobbyExpiry.count());
  if (expired > 0) log_.info("lobbiesExpired", {{"count", expired}, {"remaining", store_.size()}});
}

}  // namespace services
