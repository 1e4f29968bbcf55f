/*
 * Steps each live particle system of its World by the frame time, in enable order.
 */
#include "engine/render/ParticleSimulation.h"

#include "engine/render/LiveComponents.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleSimulation::onAnimate(float deltaTime) {
  for (ParticleSystem* system : LiveComponents<ParticleSystem>::of(world_)) system->simulate(deltaTime);
}

}  // namespace engine
