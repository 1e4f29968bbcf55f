/*
 * Looks up which quality row applies to a World and caps a light's requested shadows by it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

LightShadows QualityLevel::limit(LightShadows requested) const {
  // The smaller enum value wins, so LightShadows must be declared from weakest to strongest.
  return static_cast<int>(requested) < static_cast<int>(maxShadows) ? requested : maxShadows;
}

const QualityLevel& QualitySettings::current(World& world) const {
  static const QualityLevel kFallback{"Default"};
  if (levels.empty()) return kFallback;
  const int index = std::clamp(world.application().qualityLevel(), 0, static_cast<int>(levels.size()) - 1);
  return levels[static_cast<size_t>(index)];
}

QualitySettings& QualitySettings::of(World& world) { return world.statics<QualitySettings>(); }

}  // namespace engine
