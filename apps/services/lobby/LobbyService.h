#pragma once
// The lobby rules over a LobbyStore.
//
// - The creator is the host and the first player.
// - A lobby is active while its host's last heartbeat (or its creation) is
//   younger than the heartbeat timeout; inactive lobbies are left out of
//   queries and refuse joins (LobbyNotFound). A heartbeat makes it active
//   again. After the expiry time without a heartbeat it is deleted.
// - Joining a lobby one is already in returns it unchanged; private and full
//   lobbies refuse new players.
// - A player may remove itself; the host may remove anyone. When the host
//   leaves, the player who joined next becomes host; the lobby is deleted
//   when its last player leaves.
// - Only the host may delete the lobby or send its heartbeat.
// - A player hosts at most maxLobbiesPerHost active lobbies; creating one
//   first deletes the player's own inactive ones (nobody can find or join
//   them any more), and beyond the limit is refused (TooManyLobbies).
//
// Refusals are thrown as ServiceError. Thread-safe (the store is).

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/services/lobby/LobbyRequests.h"
#include "apps/services/lobby/LobbyStore.h"
#include "apps/services/ServerClock.h"
#include "apps/services/ServerLog.h"

namespace services {

struct LobbyServiceSettings {
  std::chrono::milliseconds heartbeatTimeout{30'000};
  std::chrono::milliseconds lobbyExpiry{3'600'000};
  std::chrono::milliseconds sweepInterval{10'000};
  std::size_t maxLobbiesPerHost = 3;
};

struct QueryPage {
  std::vector<LobbyRecord> results;
  // Set when more lobbies may follow.
  std::optional<ContinuationToken> next;
};

class LobbyService {
 public:
  LobbyService(LobbyStore& store, const ServerClock& clock, ServerLog& log, LobbyServiceSettings settings);

  LobbyRecord create(const std::string& playerId, CreateLobbyRequest request);
  QueryPage query(const QueryRequest& request);
  LobbyRecord join(const std::string& playerId, const std::string& lobbyId);
  std::vector<std::string> joinedLobbies(const std::string& playerId);
  void removePlayer(const std::string& callerId, const std::string& lobbyId, const std::string& playerId);
  void deleteLobby(const std::string& callerId, const std::string& lobbyId);
  void heartbeat(const std::string& callerId, const std::string& lobbyId);

  // Deletes expired lobbies when the sweep interval has passed; every call
  // above runs it first, so an idle server needs no timer.
  void sweepIfDue();

  // Lobby and player ids: 32 lowercase hex digits (128 random bits).
  static bool isLobbyId(std::string_view text);
  static bool isPlayerId(std::string_view text) { return isLobbyId(text); }

 private:
  bool active(const LobbyRecord& lobby, int64_t nowMs) const;
  // Deletes the player's inactive hosted lobbies; returns how many active ones it hosts.
  std::size_t freeHiddenLobbiesOf(const std::string& playerId, int64_t nowMs);

  LobbyStore& store_;
  const ServerClock& clock_;
  ServerLog& log_;
  LobbyServiceSettings settings_;
  std::atomic<int64_t> nextSweepMs_{0};
  // One creation at a time, so no burst gets past the per-host limit.
  std::mutex createMutex_;
};

}  // namespace services
