/*
 * Applies the Application's quality level to rendering: current() picks the level, whose methods
 * then cap shadows, shorten the far clip and thin out particles.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

LightShadows QualityLevel::limit(LightShadows requested) const {
  return static_cast<int>(requested) < static_cast<int>(maxShadows) ? requested : maxShadows;
}

float QualityLevel::farClip(float cameraNear, float cameraFar) const {
  const float share = std::clamp(drawDistance, 0.0f, 1.0f);
  return std::max(cameraFar * share, cameraNear + 0.01f);
}

bool QualityLevel::drawsParticle(size_t index) const {
  const double share = std::clamp(static_cast<double>(particleAmount), 0.0, 1.0);
  const auto i = static_cast<double>(index);
  // Draws a particle where the running total index * share reaches a new whole number: at 0.25
  // that is indices 3, 7, 11.
  return static_cast<long long>((i + 1) * share) > static_cast<long long>(i * share);
}

const QualityLevel& QualitySettings::current(World& world) const {
  // Static, since callers receive a reference to it.
  static const QualityLevel kFallback{"Default"};
  if (levels.empty()) return kFallback;
  // With three levels, an Application level of 5 gives index 2.
  const int index = std::clamp(world.application().qualityLevel(), 0, static_cast<int>(levels.size()) - 1);
  return levels[static_cast<size_t>(index)];
}

QualitySettings& QualitySettings::of(World& world) { return world.statics<QualitySettings>(); }

}  // namespace engine
