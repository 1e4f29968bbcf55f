/*
 * Turns the rigid bodies found in an object's hierarchy kinematic; nothing here turns them back.
 */
#include "engine/net/NetworkPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine::NetworkPhysics {

void makeBodiesKinematic(GameObject& root) {
  for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>(true)) body->setIsKinematic(true);
}

}  // namespace engine::NetworkPhysics
