#pragma once
// A behaviour that takes part in networking: it reads the role of this peer
// and the ownership of its network object (the nearest NetworkObject on its
// object or a parent), and holds replicated values (NetworkVariable) and
// server calls (ServerCall).
//
// Before its object is spawned (a component placed in a scene, or an object
// not yet spawned) it behaves as a plain behaviour: IsOwner is false, the
// role flags follow the World's network manager.
//
// OnNetworkSpawn runs once the object is spawned on this peer and its
// components are awake (on the server inside Spawn, on the other peers when
// the spawn arrives), before Start. OnNetworkDespawn runs when it is
// despawned or destroyed while spawned, and when the session ends.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class NetworkManager;
class NetworkObject;
class NetworkVariableBase;
class ServerCallBase;

class NetworkBehaviour : public Behaviour {
 public:
  explicit NetworkBehaviour(GameObject& owner) : Behaviour(owner) {}

  // The local peer owns this component's network object.
  bool IsOwner() const;
  bool IsServer() const;
  bool IsHost() const;
  bool IsClient() const;
  bool IsSpawned() const;
  // The object is the local peer's player object.
  bool IsLocalPlayer() const;
  uint64_t OwnerClientId() const;
  uint64_t NetworkObjectId() const;

  NetworkObject* networkObject() const;
  // The World's network manager, or null.
  NetworkManager* networkManager() const;

  virtual void OnNetworkSpawn() {}
  virtual void OnNetworkDespawn() {}

  // ---- Used by the framework ----
  const std::vector<NetworkVariableBase*>& networkVariables() const { return variables_; }
  const std::vector<ServerCallBase*>& serverCalls() const { return calls_; }
  // Called by the values' and calls' constructors; returns the index.
  uint32_t addVariable(NetworkVariableBase& variable);
  uint32_t addServerCall(ServerCallBase& call);
  // Position among the object's networked components, set at spawn.
  uint32_t behaviourIndex() const { return index_; }
  void bind(NetworkObject& object, uint32_t index);

 private:
  mutable Handle<NetworkObject> object_;
  std::vector<NetworkVariableBase*> variables_;
  std::vector<ServerCallBase*> calls_;
  uint32_t index_ = 0;
};

}  // namespace engine
