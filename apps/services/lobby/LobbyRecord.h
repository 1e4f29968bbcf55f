#pragma once
// A lobby as the server keeps it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace services {

// Who may read a data entry: everyone, the lobby's players, or its host only.
enum class Visibility { Public, Member, Private };

struct DataEntry {
  std::string value;
  Visibility visibility = Visibility::Public;
};

struct LobbyRecord {
  std::string id;
  std::string name;
  int maxPlayers = 0;
  bool isPrivate = false;
  std::string hostId;
  // Player ids in joining order; the host is always first.
  std::vector<std::string> players;
  std::map<std::string, DataEntry> data;
  int64_t createdMs = 0;
  // Last change of any kind, heartbeats included.
  int64_t lastUpdatedMs = 0;
  // Last heartbeat (or the creation): decides whether the lobby is active.
  int64_t lastHeartbeatMs = 0;

  int availableSlots() const { return maxPlayers - static_cast<int>(players.size()); }
  bool hasPlayer(const std::string& playerId) const;
};

}  // namespace services
