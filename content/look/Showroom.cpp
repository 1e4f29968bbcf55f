/*
 * Sets the garage stage around the world origin. Build lays the floor, the plinth and the light
 * but no bike; BikeOnShow adds one painted bike per call, at the height of the plinth's top. Both
 * work from the same plinth height, so changing that constant moves the plinth and the bikes
 * together.
 */
#include "content/look/Showroom.h"

#include <array>
#include <string>

#include "content/Visuals.h"
#include "content/city/MeshBatch.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"

namespace Ridcore::Showroom {

using engine::Vec4;

namespace {

constexpr float kPlinthHeight = 0.12f;

}  // namespace

BikePaint PaintOf(int index) {
  static const std::array<BikePaint, 2> paints{{
      {{0.8f, 0.1f, 0.08f, 1},
       {0.95f, 0.95f, 0.95f, 1},
       {0.16f, 0.16f, 0.18f, 1},
       {0.07f, 0.07f, 0.08f, 1},
       {0.75f, 0.75f, 0.78f, 1}},
      {{0.1f, 0.3f, 0.85f, 1},
       {0.98f, 0.8f, 0.15f, 1},
       {0.2f, 0.2f, 0.22f, 1},
       {0.1f, 0.08f, 0.07f, 1},
       {0.15f, 0.15f, 0.16f, 1}},
  }};
  // Negative indexes become 0 before the remainder is taken, so -1 gives the red paint and 3 gives
  // 3 % 2 = 1, the blue.
  return paints[static_cast<size_t>(index < 0 ? 0 : index) % paints.size()];
}

void Build(engine::World& world) {
  Visuals& visuals = Visuals::Of(world);
  engine::GameObject& floor = world.CreateGameObject("Piso");
  floor.transform().setPosition({0, -0.01f, 0});
  Visuals::Show(floor,
                visuals.mesh("vitrine.piso",
                             [] {
                               MeshBatch tiles;
                               // The 60 m square repeats its texture every 2 m, and the image is
                               // two checks across, so each check is 1 m wide.
                               tiles.top({-30, 0, -30}, {30, 0, 30}, 2);
                               return tiles.build("piso");
                             }),
                visuals.textured("vitrine.piso", {1, 1, 1, 1}, [&] { return SurfaceTextures::ShowroomFloor(world); }));
  engine::GameObject& plinth = world.CreateGameObject("Plataforma");
  // The plinth's centre is at 0.06 - 0.01 = 0.05, so it stands from -0.01, the floor's level, up
  // to 0.11, where BikeOnShow puts the bike.
  plinth.transform().setPosition({0, kPlinthHeight * 0.5f - 0.01f, 0});
  Visuals::Show(
      plinth, visuals.mesh("vitrine.plataforma", [] { return engine::primitives::Cylinder(1.9f, kPlinthHeight, 48); }),
      visuals.colour("vitrine.plataforma", {0.6f, 0.62f, 0.66f, 1}));

  // Closer fog than the city: the floor fades into the sky behind the bike.
  engine::Light& sun = Daylight::Apply(world, {12, 45});
  sun.transform().setRotation(engine::math::Euler(55, -150, 0));
}

engine::GameObject& BikeOnShow(engine::World& world, int index) {
  engine::GameObject& bike = BikeModel::Showpiece(world, "MotoVitrine" + std::to_string(index), PaintOf(index));
  bike.transform().setPosition({0, kPlinthHeight - 0.01f, 0});
  return bike;
}

}  // namespace Ridcore::Showroom
