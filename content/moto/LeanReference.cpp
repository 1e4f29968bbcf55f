/*
 * Builds a single object whose rigid body is kinematic, so the pull of a joint tied to it moves
 * the bike and never the reference.
 */
#include "content/moto/LeanReference.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/JointConfig.h"

namespace Ridcore::LeanReference {

engine::GameObject& Build(engine::World& world) {
  engine::GameObject& reference = world.CreateGameObject(kName);
  auto& body = reference.AddComponent<engine::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
  reference.AddComponent<JointConfig>();
  return reference;
}

}  // namespace Ridcore::LeanReference
