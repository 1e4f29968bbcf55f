/*
 * Keeps the World's list of live lights in step with the enable and disable hooks.
 */
#include "engine/render/Light.h"

#include "engine/render/LiveComponents.h"

namespace engine {

void Light::OnEnable() { LiveComponents<Light>::add(*this); }

void Light::OnDisable() { LiveComponents<Light>::remove(*this); }

const std::vector<Light*>& Light::allLights(World& world) { return LiveComponents<Light>::of(world); }

}  // namespace engine
