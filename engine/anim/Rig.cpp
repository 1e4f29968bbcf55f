/*
 * Holds the rig weight within [0, 1], whatever the caller passes.
 */
#include "engine/anim/Rig.h"

#include "engine/math/Math.h"

namespace engine {

void Rig::setWeight(float weight) { weight_ = math::Clamp01(weight); }

}  // namespace engine
