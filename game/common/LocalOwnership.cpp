/*
 * Decides local simulation from ownership once an object is spawned, and judges a plain object
 * through the nearest NetworkObject found from it upwards.
 */
#include "game/common/LocalOwnership.h"

namespace Ridcore {

bool simulatesHere(const engine::NetworkObject& object) {
  return object.IsSpawned() ? object.IsOwner() : true;
}

bool simulatesHere(const engine::NetworkBehaviour& behaviour) {
  return behaviour.IsSpawned() ? behaviour.IsOwner() : true;
}

bool simulatesHere(const engine::GameObject& object) {
  const auto* network = object.GetComponentInParent<engine::NetworkObject>();
  return network ? simulatesHere(*network) : true;
}

}  // namespace Ridcore
