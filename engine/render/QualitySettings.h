#pragma once
// What each quality level means for rendering. Levels are indexed like the
// Application's quality levels (0 high, 1 medium, 2 low); the level in
// force is the Application's.

#include <string>
#include <vector>

#include "engine/render/Light.h"

namespace engine {

class World;

struct QualityLevel {
  std::string name;
  LightShadows maxShadows = LightShadows::Soft;  // lights cast at most this
  float shadowDistance = 60;                     // metres around the camera
  int shadowMapSize = 2048;
  int antiAliasing = 4;                          // samples per pixel (1 = off)

  // A light's shadows under this level.
  LightShadows limit(LightShadows requested) const;
};

struct QualitySettings {
  std::vector<QualityLevel> levels{
      {"High", LightShadows::Soft, 80, 2048, 4},
      {"Medium", LightShadows::Hard, 50, 1024, 2},
      {"Low", LightShadows::None, 0, 512, 1},
  };

  // The level the Application is at (clamped to the list; a default level when empty).
  const QualityLevel& current(World& world) const;

  // The World's settings.
  static QualitySettings& of(World& world);
};

}  // namespace engine
