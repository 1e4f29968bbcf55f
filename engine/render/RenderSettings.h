#pragma once
// Scene-wide look of a World: sky, fog and ambient light.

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
  // A gradient drawn behind everything instead of the cameras' flat clear
  // colour: zenith overhead, horizon colour at eye level (match the fog to it
  // so distant geometry melts into the sky), ground colour below, and a glow
  // around the sun (the first directional light).
  bool sky = false;
  Vec4 skyZenithColor{0.2f, 0.42f, 0.78f, 1};
  Vec4 skyHorizonColor{0.72f, 0.8f, 0.88f, 1};
  Vec4 skyGroundColor{0.36f, 0.37f, 0.38f, 1};
  Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1};
  float ambientIntensity = 1;

  // The World's settings.
  static RenderSettings& of(World& world);
};

}  // namespace engine
