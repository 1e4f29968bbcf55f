/*
 * Fetches a World's fog and ambient settings from its statics.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettings& RenderSettings::of(World& world) { return world.statics<RenderSettings>(); }

}  // namespace engine
