/*
 * Drives a chase camera through a stepped world with physics and checks where it comes to rest.
 * The fixture holds one object to follow and one object carrying the camera; a test poses the
 * followed object, lets run() step the world at 60 frames per second, and compares the camera's
 * transform with the pose it should have reached. The long runs of 600 frames, ten seconds, let
 * the smoothing converge before the tolerances are applied.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/onfoot/MotoCamera.h"

using namespace engine;
using Ridcore::MotoCamera;

namespace {

struct ChaseFixture : ::testing::Test {
  World world;
  GameObject& bike = world.CreateGameObject("Bike");
  GameObject& cameraObject = world.CreateGameObject("Main Camera");
  MotoCamera& camera = cameraObject.AddComponent<MotoCamera>();

  void SetUp() override {
    world.system<PhysicsWorld>();
    camera.target = Handle<Transform>(bike.transform());
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(1.0 / 60.0);
  }
};

}  // namespace

TEST_F(ChaseFixture, SettlesBehindAndAboveTheTargetFacingItsHeading) {
  bike.transform().SetPositionAndRotation({10, 0, 5}, math::Euler(0, 90, 0));  // heading +x
  run(600);
  const Vec3 p = cameraObject.transform().position();
  // Behind along -x at the wanted distance, height closing toward +5.
  EXPECT_NEAR(p.x, 10 - 20, 0.1f);
  EXPECT_NEAR(p.z, 5, 0.1f);
  EXPECT_NEAR(p.y, 5, 0.05f);
  const Vec3 toBike = math::Normalized(bike.transform().position() - p);
  // A dot product above 0.999 means the view points within about 2.6 degrees of the bike.
  EXPECT_GT(math::Dot(cameraObject.transform().forward(), toBike), 0.999f);
}

TEST_F(ChaseFixture, YawTakesTheShortWayAroundAndPausesWhileTheFreeLookMoves) {
  bike.transform().setRotation(math::Euler(0, 350, 0));
  run(300);
  // Pins the starting yaw at exactly 350, which is -10 in signed form. The new heading of 10 is
  // then 20 degrees away through 0 but 340 the other way, so a turn the wrong way would take the
  // yaw below -10.
  cameraObject.transform().setRotation(math::Euler(0, 350, 0));
  bike.transform().setRotation(math::Euler(0, 10, 0));
  run(1);
  const float afterOneFrame = math::SignedAngle180(cameraObject.transform().eulerAngles().y);
  EXPECT_GT(afterOneFrame, -10.5f) << "turns through 0, not back through 180";
  run(300);
  EXPECT_NEAR(math::DeltaAngle(cameraObject.transform().eulerAngles().y, 10), 0, 0.5f);

  camera.freeLookMoving = true;
  const float held = cameraObject.transform().eulerAngles().y;
  bike.transform().setRotation(math::Euler(0, 100, 0));
  run(60);
  // The look keeps the yaw it had; only the look-at turns the view.
  const Vec3 offset = cameraObject.transform().position() - bike.transform().position();
  // The negated offset points from the camera to the bike, and atan2(x, z) turns it into a yaw
  // that is 0 along +z.
  EXPECT_NEAR(math::DeltaAngle(math::kRad2Deg * std::atan2(-offset.x, -offset.z), held), 0, 1.0f);
}

TEST_F(ChaseFixture, PullsInTwoUnitsInFrontOfAWallBetweenCameraAndTarget) {
  GameObject& wall = world.CreateGameObject("Wall");
  // The bike stands at the origin facing +z, so the camera wants to go 20 units back, beyond this
  // wall. A depth of 1 around z = -8 puts the near face at -7.5.
  wall.transform().setPosition({0, 0, -8});
  wall.AddComponent<BoxCollider>().setSize({40, 40, 1});
  world.step(0.02);
  camera.height = 0;
  run(600);
  const Vec3 p = cameraObject.transform().position();
  // The wall's near face is at z = -7.5; the camera stops 2 units short of it.
  EXPECT_NEAR(p.z, -7.5f + 2.0f, 0.05f);
  EXPECT_NEAR(p.x, 0, 0.05f);
}

TEST_F(ChaseFixture, NoTargetLeavesTheCameraWhereItIs) {
  camera.target = nullptr;
  cameraObject.transform().setPosition({1, 2, 3});
  run(10);
  EXPECT_EQ(cameraObject.transform().position(), Vec3(1, 2, 3));
}
