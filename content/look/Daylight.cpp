#include "content/look/Daylight.h"

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace Ridcore::Daylight {

engine::Light& Apply(engine::World& world, const Settings& settings) {
  engine::RenderSettings& look = engine::RenderSettings::of(world);
  look.sky = true;
  look.skyZenithColor = {0.22f, 0.45f, 0.82f, 1};
  look.skyHorizonColor = {0.74f, 0.83f, 0.92f, 1};
  look.skyGroundColor = {0.5f, 0.52f, 0.54f, 1};
  look.fog = true;
  look.fogMode = engine::RenderSettings::FogMode::Linear;
  look.fogColor = look.skyHorizonColor;
  look.fogStartDistance = settings.fogStart;
  look.fogEndDistance = settings.fogEnd;
  look.ambientLight = {0.42f, 0.46f, 0.54f, 1};
  look.ambientIntensity = 1;

  engine::GameObject& sun = world.CreateGameObject("Sol");
  // High and from the side, so the street and the bike both catch the light
  // and the buildings throw short shadows across the road.
  sun.transform().setRotation(engine::math::Euler(52, -35, 0));
  auto& light = sun.AddComponent<engine::Light>();
  light.color = {1, 0.96f, 0.88f, 1};
  light.intensity = 0.85f;
  light.shadows = engine::LightShadows::Soft;
  light.shadowStrength = 0.7f;
  return light;
}

}  // namespace Ridcore::Daylight
