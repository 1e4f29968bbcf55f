/*
 * Lets an owning client ask the server for its bike and has the server check the request before
 * building it. Start fills a list of spawn points kept per World, then the owner sends a bike
 * index and a spawn point index through SpawnPlayer. The server resolves both against its own
 * lists in serveSpawn, so the two peers must agree on the order of bikes and points.
 */
#include "game/session/PlayerSpawner.h"

#include "engine/core/World.h"
#include "engine/net/NetworkObject.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"
#include "game/common/Tags.h"

namespace Ridcore {

using engine::GameObject;
using engine::Handle;

PlayerSpawner::PlayerSpawner(GameObject& owner)
    : engine::NetworkBehaviour(owner),
      SpawnPlayer(*this, "SpawnPlayer",
                  [this](const engine::ServerCallContext& context, uint64_t playerId, int32_t motoID,
                         int32_t spawner) { serveSpawn(context, playerId, motoID, spawner); }) {}

std::vector<Handle<GameObject>>& PlayerSpawner::spawners(engine::World& world) {
  return world.statics<SpawnPoints>().points;
}

void PlayerSpawner::Start() {
  auto& points = spawners(world());
  // Handles from an earlier scene would otherwise stay in front and shift the indices.
  points.clear();
  for (GameObject* point : world().FindGameObjectsWithTag(Tags::kSpawner)) points.emplace_back(point);

  // The refresh above comes before this test because the server also needs the list, to check
  // requests for spawners it doesn't own.
  if (!IsOwner()) return;
  if (points.empty()) {
    world().log().warning("PlayerSpawner: no spawn point tagged \"Spawner\" in the scene; no bike requested");
    return;
  }
  const int32_t motoID = engine::Prefs(world()).GetInt(PrefKeys::kBikeId, 0);
  const int32_t spawner = world().random().Range(0, static_cast<int>(points.size()));
  SpawnPlayer(OwnerClientId(), motoID, spawner);
}

void PlayerSpawner::serveSpawn(const engine::ServerCallContext& context, uint64_t playerId, int32_t motoID,
                               int32_t spawner) {
  // The call requires ownership, so the sender owns this spawner; the bike
  // may only go to the sender itself.
  if (playerId != context.senderClientId) {
    return refuse("client " + std::to_string(context.senderClientId) + " asked for a bike owned by client " +
                  std::to_string(playerId));
  }
  if (motoID < 0 || static_cast<size_t>(motoID) >= prefabs.size()) {
    return refuse("bike " + std::to_string(motoID) + " is not one of the " + std::to_string(prefabs.size()) +
                  " bike templates");
  }
  const auto& points = spawners(world());
  // With 4 points, indices 0 to 3 pass while -1 and 4 are refused. The list can outlive its scene,
  // so the handle must also be alive.
  if (spawner < 0 || static_cast<size_t>(spawner) >= points.size() || !points[spawner].alive()) {
    return refuse("spawn point " + std::to_string(spawner) + " is not one of the " + std::to_string(points.size()) +
                  " spawn points");
  }

  // The flag is set only after the bike was built and found to have a network object, so a refused
  // or failed request doesn't use up the client's one bike.
  if (served_) return refuse("client " + std::to_string(playerId) + " already got its bike from this spawner");

  const engine::Transform& at = points[spawner]->transform();
  GameObject* bike = world().Instantiate(prefabs[motoID], at.position(), at.rotation());
  if (!bike) return refuse("bike template '" + prefabs[motoID] + "' could not be built");
  auto* object = bike->GetComponent<engine::NetworkObject>();
  if (!object) {
    // Without a network object the bike could not be spawned for the clients and would remain on
    // the server alone.
    world().Destroy(*bike);
    return refuse("bike template '" + prefabs[motoID] + "' has no network object");
  }
  served_ = true;
  object->SpawnAsPlayerObject(playerId, /*destroyWithScene=*/false);
}

// Only logs on the side that serves the call; the requesting client gets no answer.
void PlayerSpawner::refuse(const std::string& why) {
  world().log().warning("SpawnPlayer refused: " + why);
}

}  // namespace Ridcore
