/*
 * Keeps the World's list of live rigs current; liveRigs returns that list itself, so enabling a
 * rig changes it.
 */
#include "engine/render/FreeLookRig.h"

#include "engine/render/LiveComponents.h"

namespace engine {

void FreeLookRig::OnEnable() { LiveComponents<FreeLookRig>::add(*this); }

void FreeLookRig::OnDisable() { LiveComponents<FreeLookRig>::remove(*this); }

const std::vector<FreeLookRig*>& FreeLookRig::liveRigs(World& world) { return LiveComponents<FreeLookRig>::of(world); }

}  // namespace engine
