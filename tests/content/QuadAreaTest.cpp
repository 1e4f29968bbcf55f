/*
 * Builds the city with its quad as a scene, lets the quad settle, then holds the throttle key and
 * checks that it drives forward without tipping over.
 */
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/quad/QuadArea.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/WheelCollider.h"
#include "game/moto/QuadricyclePhysics.h"

using namespace Ridcore;
using engine::Vec3;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

// The city with its quad: it stands on its four wheels in the dirt lot and
// rides off with the arrow keys.
TEST(QuadAreaTest, TheQuadStandsInItsLotAndRidesOff) {
  engine::World world;
  RegisterGameContent(world, {});
  // Filled in by the scene's build function, which captures it by reference, so it stays null
  // until LoadScene has run.
  engine::GameObject* quad = nullptr;
  world.scenes().registerScene(90, "CidadeComQuadriciclo", [&](engine::World& w) {
    City::Build(w);
    quad = QuadArea::AddToRidingScene(w);
  });
  world.scenes().LoadScene("CidadeComQuadriciclo");
  // 120 frames are two seconds, time for the suspension to come to rest before the height is
  // measured.
  for (int i = 0; i < 120; ++i) world.step(kFrame);
  ASSERT_NE(quad, nullptr);
  auto& physics = *quad->GetComponent<QuadricyclePhysics>();
  ASSERT_TRUE(physics.ready());
  const Vec3 lot = CityLayout::Default().anchor(CityLayout::kAnchorQuadArea)->position;
  const Vec3 parked = quad->transform().position();
  EXPECT_NEAR(parked.x, lot.x, 0.1f);
  EXPECT_NEAR(parked.z, lot.z, 0.1f);
  EXPECT_NEAR(parked.y - lot.y, 0.37f, 0.03f) << "resting on its suspension";
  for (const auto& wheel : physics.wheelColliders) EXPECT_TRUE(wheel->isGrounded());

  engine::InputDriver keys(world);
  keys.keyDown(engine::KeyCode::UpArrow);
  for (int i = 0; i < 180; ++i) world.step(kFrame);
  EXPECT_GT(quad->transform().position().z - parked.z, 5);
  // The up vector's y is the cosine of the tilt, so 0.95 allows a lean of about 18 degrees.
  EXPECT_GT(quad->transform().up().y, 0.95f);
}
