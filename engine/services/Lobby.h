#pragma once
// A lobby as the lobby service describes it, and its parts.

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Who may read a lobby data entry: everyone (also in query results), the
// lobby's players, or its host only.
enum class DataVisibility { Public, Member, Private };

struct DataObject {
  DataVisibility visibility = DataVisibility::Public;
  std::string value;
};

struct Player {
  std::string id;
};

struct Lobby {
  // Made by the service; unguessable.
  std::string id;
  std::string name;
  int maxPlayers = 0;
  bool isPrivate = false;
  std::string hostId;
  // In joining order; the host first.
  std::vector<Player> players;
  int availableSlots = 0;
  std::chrono::system_clock::time_point created;
  std::chrono::system_clock::time_point lastUpdated;
  // Only the entries the caller may read: public ones in query results,
  // member ones too after a join or create, private ones for the host.
  std::map<std::string, DataObject> data;
};

}  // namespace engine
