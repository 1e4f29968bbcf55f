// Stands in for NetworkPhysics.cpp in a build without engine_physics.
#include "engine/net/NetworkPhysics.h"

namespace engine::NetworkPhysics {

void makeBodiesKinematic(GameObject&) {}

}  // namespace engine::NetworkPhysics
