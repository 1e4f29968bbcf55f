#pragma once
// Marks the root of an object that is replicated over the network. The
// server spawns it; every peer then holds a copy built from the same network
// template, with the same id, owner and replicated values.
//
//   GameObject* bike = world.Instantiate("Bike0", position, rotation);
//   bike->GetComponent<NetworkObject>()->SpawnAsPlayerObject(clientId);
//
// The object must come from a template registered with
// NetworkManager::AddNetworkTemplate. Spawn, SpawnAsPlayerObject and Despawn
// work on the server only (logged and ignored elsewhere). A spawn replicates
// the template name, the object's world position and rotation, the owner and
// the current value of every replicated value; on every peer the id and the
// owner are set before the object's components start (on the other peers
// even before they awake). Spawn an object once it is awake, not inside the
// build scope that makes it. Destroying a spawned object on the server
// despawns it everywhere; objects of a client that disconnects are despawned
// by the server.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class NetworkBehaviour;
class NetworkManager;

class NetworkObject : public Component {
 public:
  explicit NetworkObject(GameObject& owner) : Component(owner) {}

  uint64_t NetworkObjectId() const { return id_; }
  uint64_t OwnerClientId() const { return owner_; }
  bool IsSpawned() const { return spawned_; }
  // The local peer owns the object (the host and a server own what clients do not).
  bool IsOwner() const;
  bool IsOwnedByServer() const { return spawned_ && owner_ == 0; }
  bool IsPlayerObject() const { return player_; }
  bool IsLocalPlayer() const { return player_ && IsOwner(); }
  bool DestroyWithScene() const { return destroyWithScene_; }
  // The network template this object was built from (empty otherwise).
  const std::string& templateName() const { return templateName_; }

  // Server: spawns the object, owned by the server. Unless destroyWithScene
  // it survives scene loads.
  void Spawn(bool destroyWithScene = false);
  // Server: spawns the object as client `clientId`'s player object, owned by
  // it. A client that has a player object already keeps the old one spawned;
  // the new one becomes its player object.
  void SpawnAsPlayerObject(uint64_t clientId, bool destroyWithScene = false);
  // Server: removes the object from every peer; other peers destroy their
  // copies, the server too unless `destroy` is false.
  void Despawn(bool destroy = true);

  // ---- Used by the framework ----
  void setTemplateName(std::string name) { templateName_ = std::move(name); }
  // Sets the spawn state and binds the networked components below.
  void beginSpawn(NetworkManager& manager, uint64_t id, uint64_t owner, bool player, bool destroyWithScene);
  void endSpawn();
  const std::vector<Handle<NetworkBehaviour>>& behaviours() const { return behaviours_; }
  NetworkBehaviour* behaviour(uint32_t index) const;
  NetworkManager* manager() const { return manager_.get(); }
  // Whether the object waits in the manager's list of values to send.
  bool queuedForSync = false;
  // The behaviour index of the first NetworkTransform (as spawned), which a
  // pose names by leaving its index out; UINT32_MAX when there is none.
  uint32_t firstTransform = UINT32_MAX;

 protected:
  void OnDestroy() override;

 private:
  NetworkManager* serverManager(const char* operation) const;

  std::string templateName_;
  Handle<NetworkManager> manager_;
  std::vector<Handle<NetworkBehaviour>> behaviours_;
  uint64_t id_ = 0;
  uint64_t owner_ = 0;
  bool spawned_ = false;
  bool player_ = false;
  bool destroyWithScene_ = false;
};

}  // namespace engine
