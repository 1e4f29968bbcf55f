#pragma once
// What each quality level means for rendering. Levels are indexed like the
// Application's quality levels (0 high, 1 medium, 2 low); the level in
// force is the Application's.

#include <cstddef>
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
  float drawDistance = 1;                        // share of each camera's far clip drawn
  float particleAmount = 1;                      // share of each system's particles drawn

  // A camera's far clip under this level (never below its near clip).
  float farClip(float cameraNear, float cameraFar) const;
  // Whether particle `index` of a system is drawn: an even spread of
  // particleAmount of them.
  bool drawsParticle(size_t index) const;

  // A light's shadows under this level.
  LightShadows limit(LightShadows requested) const;
};

struct QualitySettings {
  std::vector<QualityLevel> levels{
      {"High", LightShadows::Soft, 80, 2048, 4, 1.0f, 1.0f},
      {"Medium", LightShadows::Hard, 50, 1024, 2, 0.8f, 0.5f},
      {"Low", LightShadows::None, 0, 512, 1, 0.6f, 0.25f},
  };

  // The level the Application is at (clamped to the list; a default level when empty).
  const QualityLevel& current(World& world) const;

  // The World's settings.
  static QualitySettings& of(World& world);
};

}  // namespace engine
