/*
 * Answers a component's questions about role and ownership by asking its network object or the
 * World's manager, and falls back to false or 0 when there is none. It also keeps the lists of
 * replicated values and server calls, whose positions serve as their indexes, and bind ties the
 * component to its object.
 */
#include "engine/net/NetworkBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/wire/Wire.h"

namespace engine {

NetworkObject* NetworkBehaviour::networkObject() const {
  // A found object is reused while its handle resolves. A failed search stores null, so the next
  // call searches the parents again.
  if (NetworkObject* o = object_.get()) return o;
  NetworkObject* found = GetComponentInParent<NetworkObject>();
  object_.reset(found);
  return found;
}

NetworkManager* NetworkBehaviour::networkManager() const { return NetworkManager::Singleton(world()); }

bool NetworkBehaviour::IsOwner() const {
  const NetworkObject* o = networkObject();
  return o && o->IsOwner();
}

bool NetworkBehaviour::IsServer() const {
  const NetworkManager* m = networkManager();
  return m && m->IsServer();
}

bool NetworkBehaviour::IsHost() const {
  const NetworkManager* m = networkManager();
  return m && m->IsHost();
}

bool NetworkBehaviour::IsClient() const {
  const NetworkManager* m = networkManager();
  return m && m->IsClient();
}

bool NetworkBehaviour::IsSpawned() const {
  const NetworkObject* o = networkObject();
  return o && o->IsSpawned();
}

bool NetworkBehaviour::IsLocalPlayer() const {
  const NetworkObject* o = networkObject();
  return o && o->IsLocalPlayer();
}

uint64_t NetworkBehaviour::OwnerClientId() const {
  const NetworkObject* o = networkObject();
  return o ? o->OwnerClientId() : 0;
}

uint64_t NetworkBehaviour::NetworkObjectId() const {
  const NetworkObject* o = networkObject();
  return o ? o->NetworkObjectId() : 0;
}

uint32_t NetworkBehaviour::addVariable(NetworkVariableBase& variable) {
  // The list holds plain pointers and owns nothing. The index is the order of registration (the
  // third value gets 2), and received values are looked up by it, so peers must register in the
  // same order.
  variables_.push_back(&variable);
  return static_cast<uint32_t>(variables_.size() - 1);
}

uint32_t NetworkBehaviour::addServerCall(ServerCallBase& call) {
  calls_.push_back(&call);
  return static_cast<uint32_t>(calls_.size() - 1);
}

void NetworkBehaviour::bind(NetworkObject& object, uint32_t index) {
  object_.reset(&object);
  index_ = index;
  // Indexes run from 0 to kMaxIndex, so kMaxIndex + 1 entries still fit. Going over is only
  // logged; the binding stands.
  if (variables_.size() > wire::kMaxIndex + 1 || calls_.size() > wire::kMaxIndex + 1) {
    world().log().error(typeName() + " on '" + name() + "': more replicated values or server calls than the protocol addresses");
  }
}

}  // namespace engine
