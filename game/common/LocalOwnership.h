#pragma once
// Which peer simulates a networked object.
//
// A spawned object is simulated by its owner. An object that was never
// network-spawned (the bike test ground, a unit-test stage, a scene running
// without a session) is simulated here. Every networked game component and
// every "find the player's own X" search asks this one place, so the rule
// cannot drift between components.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkObject.h"

namespace Ridcore {

// True when this peer simulates `object`: owned here, or never spawned.
bool simulatesHere(const engine::NetworkObject& object);
bool simulatesHere(const engine::NetworkBehaviour& behaviour);
// For any object: decided by the nearest NetworkObject at or above it; an
// object with none is local.
bool simulatesHere(const engine::GameObject& object);

// The first component of type T (active objects only) that this peer
// simulates, or null. "The locally owned bike", never "the first bike found".
template <class T>
T* findLocallyOwned(const engine::World& world) {
  for (T* candidate : world.FindObjectsOfType<T>()) {
    if (simulatesHere(candidate->gameObject())) return candidate;
  }
  return nullptr;
}

}  // namespace Ridcore
