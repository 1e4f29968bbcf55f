#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/input/InputDriver.h"
#include "game/onfoot/MotoCamera.h"
#include "game/onfoot/MotoPerfectMouseLook.h"

using namespace engine;
using Ridcore::MotoCamera;
using Ridcore::MotoPerfectMouseLook;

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
  cameraObject.transform().setRotation(math::Euler(0, 350, 0));
  bike.transform().setRotation(math::Euler(0, 10, 0));
  run(1);
  const float afterOneFrame = math::SignedAngle180(cameraObject.transform().eulerAngles().y);
  EXPECT_GT(afterOneFrame, -10.5f) << "turns through 0, not back through 180";
  run(300);
  EXPECT_NEAR(math::DeltaAngle(cameraObject.transform().eulerAngles().y, 10), 0, 0.5f);

  // A free look without autoRotate holds the yaw from its first frame on.
  auto& look = cameraObject.AddComponent<MotoPerfectMouseLook>();
  camera.perfectMouseLook.reset(&look);
  const float held = cameraObject.transform().eulerAngles().y;
  bike.transform().setRotation(math::Euler(0, 100, 0));
  run(60);
  // The look keeps the yaw it had; only the look-at turns the view.
  const Vec3 offset = cameraObject.transform().position() - bike.transform().position();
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

namespace {

// The riding scene's camera object: the free look first, then the chase
// camera, so the chase places the camera at the yaw the look gave it.
struct FreeLookFixture : ::testing::Test {
  World world;
  InputDriver input{world};
  GameObject& bike = world.CreateGameObject("Bike");
  GameObject& cameraObject = world.CreateGameObject("Main Camera");
  MotoPerfectMouseLook& look = cameraObject.AddComponent<MotoPerfectMouseLook>();
  MotoCamera& camera = cameraObject.AddComponent<MotoCamera>();
  Vec2 pointer{400, 300};

  void SetUp() override {
    world.system<PhysicsWorld>();
    look.autoRotate = true;
    camera.target = Handle<Transform>(bike.transform());
    camera.distance = 6;
    camera.height = 2;
  }
  void run(int frames, float dragPerFrame = 0) {
    for (int i = 0; i < frames; ++i) {
      if (dragPerFrame != 0) {
        pointer.x += dragPerFrame;
        input.mouseMoved(pointer);
      }
      world.step(1.0 / 60.0);
    }
  }
  // Where the camera stands around the bike, degrees (0 = behind a bike heading +z).
  float azimuth() const {
    const Vec3 offset = cameraObject.transform().position() - bike.transform().position();
    return math::kRad2Deg * std::atan2(-offset.x, -offset.z);
  }
};

}  // namespace

TEST_F(FreeLookFixture, ADragSwingsTheViewAroundTheBikeAndRestingRecentresItBehind) {
  run(240);
  EXPECT_NEAR(azimuth(), 0, 1.0f);
  EXPECT_FALSE(look.movement);

  run(30, 8);  // a steady drag to the right
  EXPECT_TRUE(look.movement);
  const float swung = azimuth();
  EXPECT_GT(std::fabs(swung), 10.0f) << "the drag turns the camera around the bike";
  const Vec3 toBike = math::Normalized(bike.transform().position() - cameraObject.transform().position());
  EXPECT_GT(math::Dot(cameraObject.transform().forward(), math::Normalized(Vec3{toBike.x, 0, toBike.z})), 0.9f)
      << "still looking at the bike";

  run(180);  // the finger rests
  EXPECT_FALSE(look.movement);
  EXPECT_NEAR(azimuth(), 0, 1.0f) << "back behind the bike";
}

TEST_F(FreeLookFixture, PitchIsClampedToItsRangeAndUnlimitedYawWrapsFreely) {
  look.autoRotate = false;
  look.clampInDegrees = {360, 60};
  // A long drag upward: pitch stops at half the range.
  for (int i = 0; i < 200; ++i) {
    pointer.y += 10;
    input.mouseMoved(pointer);
    world.step(1.0 / 60.0);
  }
  EXPECT_NEAR(look.mouseAbsolute().y, 30, 1e-3f);
  run(200, 20);
  EXPECT_GT(look.mouseAbsolute().x, 360.0f) << "yaw is not clamped";
}

TEST_F(ChaseFixture, AWallRightBehindTheBikeNeverPutsTheCameraInFrontOfIt) {
  GameObject& wall = world.CreateGameObject("Wall");
  wall.transform().setPosition({0, 0, -1.5f});
  wall.AddComponent<BoxCollider>().setSize({40, 40, 1});
  world.step(0.02);
  camera.height = 0;
  run(600);
  const Vec3 p = cameraObject.transform().position();
  // The wall's near face is 1 unit behind the bike: the camera stays on the
  // bike's side, not 1 unit in front of it looking backwards.
  EXPECT_LE(p.z, 0.001f);
  EXPECT_GT(p.z, -1.0f);
}
