#pragma once
// Scene-wide look of a World: fog and ambient light.

#include "engine/math/Math.h"

namespace engine {

class World;

struct RenderSettings {
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Vec4 fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;    // exponential modes
  float fogStartDistance = 0;  // linear mode
  float fogEndDistance = 300;
  Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1};
  float ambientIntensity = 1;

  // The World's settings.
  static RenderSettings& of(World& world);
};

}  // namespace engine
