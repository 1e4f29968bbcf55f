#pragma once
// The framework's use of rigid-body physics: on peers that do not own an
// object, its bodies follow the replicated pose instead of simulating.
// Built against engine_physics when the build has it; otherwise there are no
// bodies to change and the call does nothing.

namespace engine {

class GameObject;

namespace NetworkPhysics {

// Makes every rigid body of the object's hierarchy kinematic.
void makeBodiesKinematic(GameObject& root);

}  // namespace NetworkPhysics
}  // namespace engine
