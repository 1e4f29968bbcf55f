#pragma once
// Gets each client its own bike. One spawner is owned by every client (the
// network manager's player object of the riding scene); when it starts on its
// owner it asks the server, once, to create the bike chosen in the menu
// ("IdBike") at a random spawn point and to make it that client's player
// object. The server checks the request: the bike goes to the client that
// sent it, both indices must be inside the server's lists, and a spawner is
// served once.
//
// Every spawner's start (on every peer) also refreshes the World's list of
// spawn points: the active objects tagged "Spawner", in search order. The
// list outlives the scene (its handles then read as dead) and is also what
// the options' respawn point uses.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/ServerCall.h"

namespace Ridcore {

class PlayerSpawner : public engine::NetworkBehaviour {
 public:
  explicit PlayerSpawner(engine::GameObject& owner);

  // The spawn points of this World, as the last spawner to start found them.
  static std::vector<engine::Handle<engine::GameObject>>& spawners(engine::World& world);

  // Bike network templates, indexed by the bike id stored under "IdBike".
  std::vector<std::string> prefabs;

  // Owner to server: spawn bike `motoID` at spawn point `spawner` as client
  // `playerId`'s player object.
  engine::ServerCall<uint64_t, int32_t, int32_t> SpawnPlayer;

 protected:
  void Start() override;

 private:
  struct SpawnPoints {
    std::vector<engine::Handle<engine::GameObject>> points;
  };

  void serveSpawn(const engine::ServerCallContext& context, uint64_t playerId, int32_t motoID, int32_t spawner);
  void refuse(const std::string& why);

  // Server side: this spawner's one request has been served.
  bool served_ = false;
};

}  // namespace Ridcore
