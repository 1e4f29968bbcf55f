#pragma once
// A light: directional (shining along its object's forward axis, like the
// sun) or point (from its position, out to `range`). Shadows as the light
// says, limited by the quality level in force.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  explicit Light(GameObject& owner) : Behaviour(owner) {}

  LightType type = LightType::Directional;
  Vec4 color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;  // point lights
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;

  // The way the light travels (directional lights).
  Vec3 direction() const { return transform().forward(); }
  // Enabled lights on active objects, in enable order.
  static const std::vector<Light*>& allLights(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
