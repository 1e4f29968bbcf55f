/*
 * Holds the network state of one object and passes requests on to the session. Spawn,
 * SpawnAsPlayerObject and Despawn go through serverManager, which lets them on only when a server
 * runs; the session then calls back into beginSpawn and endSpawn, which set and clear the spawned
 * state. Lookups by index rely on the list that beginSpawn builds.
 */
#include "engine/net/NetworkObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkSession.h"

namespace engine {

bool NetworkObject::IsOwner() const {
  const NetworkManager* m = manager_.get();
  const NetworkSession* s = m ? m->session() : nullptr;
  return spawned_ && s && owner_ == s->localClientId();
}

NetworkManager* NetworkObject::serverManager(const char* operation) const {
  NetworkManager* m = NetworkManager::Singleton(world());
  if (!m || !m->IsServer()) {
    world().log().warning("NetworkObject on '" + name() + "': " + operation + " works on a running server only");
    return nullptr;
  }
  return m;
}

void NetworkObject::Spawn(bool destroyWithScene) {
  if (NetworkManager* m = serverManager("Spawn")) m->session()->spawn(*this, m->LocalClientId(), false, destroyWithScene);
}

void NetworkObject::SpawnAsPlayerObject(uint64_t clientId, bool destroyWithScene) {
  if (NetworkManager* m = serverManager("SpawnAsPlayerObject")) m->session()->spawn(*this, clientId, true, destroyWithScene);
}

void NetworkObject::Despawn(bool destroy) {
  if (NetworkManager* m = serverManager("Despawn")) m->session()->despawn(*this, destroy);
}

void NetworkObject::beginSpawn(NetworkManager& manager, uint64_t id, uint64_t owner, bool player, bool destroyWithScene) {
  manager_.reset(&manager);
  id_ = id;
  owner_ = owner;
  player_ = player;
  destroyWithScene_ = destroyWithScene;
  spawned_ = true;
  behaviours_.clear();
  uint32_t index = 0;
  for (NetworkBehaviour* b : gameObject().GetComponentsInChildren<NetworkBehaviour>(true)) {
    // A nested NetworkObject owns the components below it.
    if (b->GetComponentInParent<NetworkObject>() != this) continue;
    // Indices run from 0 to kMaxIndex inclusive; components past that stay unbound and out of the
    // list.
    if (index > wire::kMaxIndex) {
      world().log().error("NetworkObject on '" + name() + "': more networked components than the protocol addresses");
      break;
    }
    b->bind(*this, index++);
    behaviours_.emplace_back(b);
  }
}

// Id, owner and the behaviour list keep their values; with spawned_ false, OnDestroy returns early
// and does not report the object again.
void NetworkObject::endSpawn() {
  spawned_ = false;
  player_ = false;
  queuedForSync = false;
}

// An index out of range and a component that has since been destroyed both give null.
NetworkBehaviour* NetworkObject::behaviour(uint32_t index) const {
  return index < behaviours_.size() ? behaviours_[index].get() : nullptr;
}

void NetworkObject::OnDestroy() {
  if (!spawned_) return;
  if (NetworkManager* m = manager_.get()) {
    if (NetworkSession* s = m->session()) s->objectDestroyed(*this);
  }
}

}  // namespace engine
