// The city of the riding scene: its plan puts every named place and spawn
// point where a bike can reach it, the same seed makes the same city, and
// the world is closed: the ground has no holes, and a bike ridden flat out
// in a straight line from any spawn point stays inside it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/GameContent.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/RidingScene.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {
namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60;

bool Inside(const Vec3& p, float half) { return std::fabs(p.x) < half && std::fabs(p.z) < half; }

TEST(CityLayoutTest, NamedPlacesAndSpawnPointsLieWhereABikeCanReachThem) {
  const CityLayout& city = CityLayout::Default();
  const float half = CityLayout::InnerHalfExtent();
  const std::string places[] = {CityLayout::kAnchorGasPump,
                                CityLayout::kAnchorPickup,
                                std::string(CityLayout::kAnchorDropOffPrefix) + "1",
                                std::string(CityLayout::kAnchorDropOffPrefix) + "2",
                                std::string(CityLayout::kAnchorDropOffPrefix) + "3",
                                CityLayout::kAnchorQuadArea,
                                CityLayout::kAnchorWalkerArea,
                                CityLayout::kAnchorPark,
                                CityLayout::kAnchorJumpArea,
                                CityLayout::kAnchorFollowerStart};
  for (const std::string& name : places) {
    const auto place = city.anchor(name);
    ASSERT_TRUE(place) << name;
    EXPECT_TRUE(Inside(place->position, half)) << name;
    for (const CityBox& b : city.buildings()) {
      const bool within = place->position.x > b.min.x && place->position.x < b.max.x && place->position.z > b.min.z &&
                          place->position.z < b.max.z;
      EXPECT_FALSE(within) << name << " is inside a building";
    }
  }
  // Deliveries are handed over at the kerb, on the street.
  for (const char* kerb : {"Coleta", "Entrega1", "Entrega2", "Entrega3"}) {
    const Vec3 p = city.anchor(kerb)->position;
    EXPECT_TRUE(city.onStreet(p.x, p.z)) << kerb;
  }
  ASSERT_FALSE(city.spawnPoints().empty());
  for (const Vec3& p : city.spawnPoints()) EXPECT_TRUE(city.onStreet(p.x, p.z)) << p.x << ", " << p.z;
  EXPECT_FALSE(city.anchor("NoSuchPlace"));
}

TEST(CityLayoutTest, OneSeedMakesOneCity) {
  const CityLayout a = CityLayout::Make(5), b = CityLayout::Make(5), c = CityLayout::Make(6);
  ASSERT_EQ(a.buildings().size(), b.buildings().size());
  for (size_t i = 0; i < a.buildings().size(); ++i) {
    EXPECT_EQ(a.buildings()[i].max, b.buildings()[i].max);
    EXPECT_EQ(a.buildings()[i].colour, b.buildings()[i].colour);
  }
  bool differs = a.buildings().size() != c.buildings().size();
  for (size_t i = 0; !differs && i < a.buildings().size(); ++i) differs = a.buildings()[i].max != c.buildings()[i].max;
  EXPECT_TRUE(differs) << "another seed plans other buildings";
}

// A World showing the city alone, with the game's bike templates registered.
class CityWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameContent(world, {});
    world.scenes().registerScene(90, "CidadeTeste", [](engine::World& w) { City::Build(w); });
    world.scenes().LoadScene("CidadeTeste");
    world.step(kFrame);
  }
  engine::World world;
};

TEST_F(CityWorld, TheGroundHasNoHoleAnywhereInsideTheWall) {
  const float half = CityLayout::InnerHalfExtent();
  int misses = 0;
  for (float x = -half + 0.5f; x < half; x += 7.3f) {
    for (float z = -half + 0.5f; z < half; z += 7.3f) {
      // From high above every roof, straight down: something solid stops the
      // ray at or above street level.
      engine::RaycastHit hit;
      const bool solid = engine::Physics(world).Raycast({x, 200, z}, {0, -1, 0}, hit, 400);
      if (!solid || hit.point.y < -0.01f) ++misses;
    }
  }
  EXPECT_EQ(misses, 0);
  // And past the wall on every side rises a barrier higher than any jump.
  for (const Vec3& dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    EXPECT_TRUE(engine::Physics(world).Raycast(Vec3(0, 40, 0) + dir * (half - 1), dir, 10)) << dir.x << ", " << dir.z;
  }
}

TEST_F(CityWorld, ABikeFlatOutInAStraightLineFromEverySpawnPointStaysInTheWorld) {
  const float half = CityLayout::InnerHalfExtent();
  engine::InputDriver keys(world);
  keys.keyDown(engine::KeyCode::UpArrow);  // the throttle button's key
  for (const Vec3& spawn : RidingScene::SpawnPoints()) {
    // Up the avenue (over the jump area) and down it (to the belt of
    // buildings).
    for (const float heading : {0.0f, 180.0f}) {
      engine::GameObject* made =
          world.Instantiate(MotoTemplates::kStreetBike, spawn, engine::math::Euler(0, heading, 0));
      ASSERT_NE(made, nullptr);
      engine::GameObject& bike = *made;
      float farthest = 0, lowest = spawn.y, fastest = 0;
      for (int frame = 0; frame < 60 * 60; ++frame) {
        world.step(kFrame);
        const Vec3 p = bike.transform().position();
        farthest = std::max({farthest, std::fabs(p.x), std::fabs(p.z)});
        lowest = std::min(lowest, p.y);
        if (auto* body = bike.GetComponent<engine::Rigidbody>())
          fastest = std::max(fastest, engine::math::Magnitude(body->velocity()));
      }
      EXPECT_LT(farthest, half) << "from " << spawn.x << ", " << spawn.z << " heading " << heading;
      EXPECT_GT(lowest, -0.5f) << "from " << spawn.x << ", " << spawn.z << " heading " << heading;
      EXPECT_GT(fastest, 15.0f) << "the bike rode at all";
      world.Destroy(bike);
      world.step(kFrame);
    }
  }
}

}  // namespace
}  // namespace Ridcore
