/*
 * Checks that the quality level set on a world's application selects the entry in force and caps a
 * light's shadows, and that render settings belong to one world. The light itself is not altered
 * by the level: the cap is applied to its value when asked.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

TEST(QualitySettingsTest, LevelInForceFollowsTheApplicationAndLimitsShadows) {
  World world;
  auto& sun = world.CreateGameObject("Sun").AddComponent<Light>();
  sun.shadows = LightShadows::Soft;
  const QualitySettings& quality = QualitySettings::of(world);
  // One level number indexes both lists, so their lengths must match.
  ASSERT_EQ(quality.levels.size(), world.application().qualityNames().size());

  struct Case {
    int level;
    LightShadows shadows;
  };
  // The light asks for soft shadows throughout; level 0 lets them through, 1 reduces them to hard
  // and 2 removes them.
  for (const Case& c : {Case{0, LightShadows::Soft}, Case{1, LightShadows::Hard}, Case{2, LightShadows::None}}) {
    world.application().SetQualityLevel(c.level);
    EXPECT_EQ(quality.current(world).name, world.application().qualityNames()[static_cast<size_t>(c.level)]);
    EXPECT_EQ(quality.current(world).limit(sun.shadows), c.shadows) << "level " << c.level;
  }
  sun.shadows = LightShadows::None;
  world.application().SetQualityLevel(0);
  EXPECT_EQ(quality.current(world).limit(sun.shadows), LightShadows::None) << "a level never adds shadows";
}

TEST(RenderSettingsTest, EachWorldHasItsOwn) {
  World a, b;
  RenderSettings::of(a).fog = true;
  RenderSettings::of(a).fogColor = Vec4(0.2f, 0.2f, 0.3f, 1);
  EXPECT_TRUE(RenderSettings::of(a).fog);
  // Fog is off by default, so settings shared between worlds would show up here as true.
  EXPECT_FALSE(RenderSettings::of(b).fog);
}
