// The map picture of a World seen from above.

#include "engine/render/TopDownMap.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

GameObject& Box(World& world, const char* name, Vec3 at, Vec3 size, Vec4 colour) {
  GameObject& go = world.CreateGameObject(name);
  go.transform().setPosition(at);
  go.AddComponent<MeshFilter>(primitives::Box(size));
  auto material = std::make_shared<Material>(name);
  material->setColor(colour);
  go.AddComponent<MeshRenderer>(material);
  return go;
}

TEST(TopDownMap, TheHighestSurfaceShowsWhereWorldXAndZPointRightAndUp) {
  World world;
  const Vec4 ground{0, 1, 0, 1};
  const Vec4 roof{1, 0, 0, 1};
  const Vec4 bike{0, 0, 1, 1};
  Box(world, "Chao", {0, -0.5f, 0}, {100, 1, 100}, ground);
  Box(world, "Telhado", {25, 5, 25}, {10, 1, 10}, roof);  // over the ground at +x, +z
  Box(world, "Moto", {-25, 1, -25}, {10, 1, 10}, bike);
  world.step(1.0 / 60);
  TopDownMapSettings settings;
  // 100 units over 100 pixels is one unit a pixel, so a pixel is the world position plus 50: the
  // roof at (25, 25) shows at (75, 75).
  settings.worldMin = {-50, -50};
  settings.worldSize = {100, 100};
  settings.width = 100;
  settings.height = 100;
  // This box stands above the ground at (-25, -25), so left in it would turn pixel (25, 25) blue,
  // where the cases expect the ground.
  settings.exclude = [](const GameObject& o) { return o.name() == "Moto"; };
  const auto picture = TopDownMap::Render(world, settings);
  ASSERT_EQ(picture->width(), 100);
  struct Case {
    int x, y;
    Vec4 colour;
  };
  // One sample in each quarter: a picture mirrored along either axis would show the roof's red at
  // a pixel expected to be green.
  const Case cases[] = {{75, 75, roof}, {25, 75, ground}, {75, 25, ground}, {25, 25, ground}};
  for (const Case& c : cases) {
    EXPECT_EQ(picture->GetPixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  }
}

TEST(TopDownMap, AGroundPlaneSeenFromAboveIsDrawn) {
  World world;
  GameObject& go = world.CreateGameObject("Plano");
  go.AddComponent<MeshFilter>(primitives::Plane(20, 20));
  auto material = std::make_shared<Material>("Plano");
  material->setColor({1, 1, 0, 1});
  go.AddComponent<MeshRenderer>(material);
  world.step(1.0 / 60);
  TopDownMapSettings settings;
  // One unit a pixel again, so the samples lie near the plane's middle and near x = -8, z = 7. The
  // second shows that the surface is filled out towards a corner too, not just around its centre.
  settings.worldMin = {-10, -10};
  settings.worldSize = {20, 20};
  settings.width = 20;
  settings.height = 20;
  const auto picture = TopDownMap::Render(world, settings);
  EXPECT_EQ(picture->GetPixel(10, 10), Vec4(1, 1, 0, 1));
  EXPECT_EQ(picture->GetPixel(2, 17), Vec4(1, 1, 0, 1));
}

}  // namespace
}  // namespace engine
