#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/quad/QuadTemplate.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/moto/QuadricyclePhysics.h"

using namespace engine;
using Ridcore::QuadricyclePhysics;
namespace QuadTemplate = Ridcore::QuadTemplate;

namespace {

constexpr double kStep = 0.02;

// A World with the quad's template, a floor (its top at y = 0) unless told
// otherwise, and a keyboard.
class QuadStage {
 public:
  explicit QuadStage(bool withFloor = true) {
    world.log().addSink(log);
    QuadTemplate::Register(world);
    if (withFloor) box("Chao", {0, -0.5f, 0}, math::kIdentity, {200, 1, 200});
  }

  void box(const char* name, const Vec3& centre, const Quat& rotation, const Vec3& size) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetPositionAndRotation(centre, rotation);
    go.AddComponent<BoxCollider>().setSize(size);
  }
  QuadricyclePhysics& quad(const Vec3& at = {0, QuadTemplate::kRestHeight, 0}, const Quat& rotation = math::kIdentity) {
    GameObject* root = world.Instantiate(QuadTemplate::kQuad, at, rotation);
    return *root->GetComponent<QuadricyclePhysics>();
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) world.step(kStep);
  }
  static float Roll(const QuadricyclePhysics& q) {
    return math::SignedAngle180(q.transform().eulerAngles().z);
  }

  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  InputDriver keys{world};
};

}  // namespace

TEST(QuadricyclePhysicsTest, FullThrottleDrivesTheRearWheelsAndFullSteerTurnsTheFrontOnes) {
  QuadStage stage;
  QuadricyclePhysics& quad = stage.quad();
  stage.keys.keyDown(KeyCode::UpArrow);
  stage.keys.keyDown(KeyCode::RightArrow);
  stage.run(1);  // the key axes have reached 1
  ASSERT_TRUE(quad.ready());
  for (size_t rear : {2u, 3u}) {
    EXPECT_FLOAT_EQ(quad.wheelColliders[rear]->motorTorque(), 150);
    EXPECT_FLOAT_EQ(quad.wheelColliders[rear]->steerAngle(), 0);
  }
  for (size_t front : {0u, 1u}) {
    EXPECT_FLOAT_EQ(quad.wheelColliders[front]->motorTorque(), 0);
    EXPECT_FLOAT_EQ(quad.wheelColliders[front]->steerAngle(), 30);
  }
  stage.keys.keyUp(KeyCode::UpArrow);
  stage.keys.keyDown(KeyCode::DownArrow);
  stage.run(1);
  EXPECT_FLOAT_EQ(quad.wheelColliders[2]->motorTorque(), -150) << "a negative input drives backwards";
  EXPECT_FLOAT_EQ(quad.wheelColliders[2]->brakeTorque(), 0);
}

TEST(QuadricyclePhysicsTest, StartSetsTheSuspensionTheLowCentreOfMassAndSwitchesTheBikeComponentOff) {
  QuadStage stage;
  QuadricyclePhysics& quad = stage.quad();
  auto& bikePhysics = quad.gameObject().AddComponent<QuadricyclePhysics>();  // any behaviour stands in
  bikePhysics.wheelColliders.clear();
  quad.motoPhysicsScript.reset(&bikePhysics);
  stage.run(0.1);
  EXPECT_FALSE(bikePhysics.enabled());
  EXPECT_EQ(quad.GetComponent<Rigidbody>()->centerOfMass(), Vec3(0, -1, 0));
  for (const auto& wheel : quad.wheelColliders) {
    EXPECT_EQ(wheel->suspensionSpring(), (JointSpring{20000, 4500, 0.5f}));
    EXPECT_FLOAT_EQ(wheel->suspensionDistance(), 0.2f);
  }
}

// Travel: 0 fully compressed, 1 fully extended or without ground.
TEST(QuadricyclePhysicsTest, TravelFollowsTheContactAndCountsOneInTheAir) {
  QuadStage stage;
  QuadricyclePhysics& quad = stage.quad();
  stage.run(2);
  // At rest each wheel carries a quarter of 260 kg on a 20000 N/m spring
  // that rests at mid travel: 0.5 - 638 N / 20000 N/m / 0.2 m.
  for (const auto& wheel : quad.wheelColliders) {
    EXPECT_NEAR(QuadricyclePhysics::Travel(*wheel), 0.5f - 260 * 9.81f / 4 / 20000 / 0.2f, 0.03f);
  }
  quad.GetComponent<Rigidbody>()->setPosition({0, 5, 0});
  stage.run(0.04);
  for (const auto& wheel : quad.wheelColliders) EXPECT_EQ(QuadricyclePhysics::Travel(*wheel), 1);
}

TEST(QuadricyclePhysicsTest, CouplesEachPairOnlyAtItsGroundedWheels) {
  struct Case {
    bool groundedA;
    float travelA;
    bool groundedB;
    float travelB;
    bool applyA;
    float forceA;
    bool applyB;
    float forceB;
  } cases[] = {
      {false, 1, false, 1, false, 0, false, 0},             // both in the air: nothing
      {true, 0.4f, false, 1, true, 6000, false, 0},         // (0.4 - 1) * 10000 = -6000, pushed up at a
      {false, 1, true, 0.4f, false, 0, true, 6000},         // the other way round
      {true, 0.2f, true, 0.7f, true, 5000, true, -5000},    // a more compressed: a pushed up, b down
      {true, 0.5f, true, 0.5f, true, 0, true, 0},
  };
  for (const Case& c : cases) {
    const auto got = QuadricyclePhysics::Coupling(c.groundedA, c.travelA, c.groundedB, c.travelB, 10000);
    EXPECT_EQ(got.applyA, c.applyA) << c.travelA << " " << c.travelB;
    EXPECT_EQ(got.applyB, c.applyB) << c.travelA << " " << c.travelB;
    if (c.applyA) {
      EXPECT_NEAR(got.forceA, c.forceA, 1e-2f) << c.travelA << " " << c.travelB;
    }
    if (c.applyB) {
      EXPECT_NEAR(got.forceB, c.forceB, 1e-2f) << c.travelA << " " << c.travelB;
    }
  }
}

// Floating without gravity, so only the limit moves the body in the step.
TEST(QuadricyclePhysicsTest, RollIsClampedToTheLimitWithPitchAndYawKept) {
  struct Case {
    float roll, expected;
  } cases[] = {{-20, -15}, {10, 10}, {-5, -5}, {40, 15}};
  for (const Case& c : cases) {
    QuadStage stage(false);
    stage.world.system<PhysicsWorld>().setGravity({0, 0, 0});
    QuadricyclePhysics& quad = stage.quad({0, 10, 0}, math::Euler(8, 30, c.roll));
    stage.run(kStep);
    EXPECT_NEAR(QuadStage::Roll(quad), c.expected, 0.01f) << c.roll;
    EXPECT_NEAR(quad.transform().eulerAngles().x, 8, 0.01f) << c.roll;
    EXPECT_NEAR(quad.transform().eulerAngles().y, 30, 0.01f) << c.roll;
  }
}

TEST(QuadricyclePhysicsTest, AQuadWithoutFourWheelsIsRefusedAtStartAndStaysInert) {
  for (const bool emptySlot : {false, true}) {
    QuadStage stage;
    QuadricyclePhysics& quad = stage.quad();
    if (emptySlot) {
      quad.wheelColliders[1].reset();
    } else {
      quad.wheelColliders.resize(3);
    }
    stage.keys.keyDown(KeyCode::UpArrow);
    stage.run(1);
    EXPECT_FALSE(quad.ready()) << emptySlot;
    EXPECT_TRUE(stage.log->contains("quatro rodas", LogLevel::Error)) << emptySlot;
    EXPECT_EQ(quad.wheelColliders[2]->motorTorque(), 0) << emptySlot;
  }
}

// Switched off while the keys are held, the quad lets go: no torque is left
// on the wheels and it slows down, rolling free.
TEST(QuadricyclePhysicsTest, DisablingItLetsGoOfTheWheels) {
  QuadStage stage;
  QuadricyclePhysics& quad = stage.quad();
  stage.keys.keyDown(KeyCode::UpArrow);
  stage.run(1.5);
  stage.keys.keyDown(KeyCode::LeftArrow);
  stage.run(0.5);
  const float driven = math::Magnitude(quad.GetComponent<Rigidbody>()->velocity());
  quad.setEnabled(false);
  for (const auto& wheel : quad.wheelColliders) {
    EXPECT_EQ(wheel->motorTorque(), 0);
    EXPECT_EQ(wheel->steerAngle(), 0);
  }
  stage.run(8);
  EXPECT_LT(math::Magnitude(quad.GetComponent<Rigidbody>()->velocity()), driven * 0.8f);
}

// A quad that reads no input stands while the keys are held; switched on it
// drives, and switched off mid-drive it lets go of the wheels at once.
TEST(QuadricyclePhysicsTest, WithoutItsInputTheKeysDoNotDriveIt) {
  QuadStage stage;
  QuadricyclePhysics& quad = stage.quad();
  ASSERT_TRUE(quad.readsInput()) << "on by default";
  quad.setReadsInput(false);
  stage.run(1);  // settles on its suspension
  const Vec3 standing = quad.transform().position();
  stage.keys.keyDown(KeyCode::UpArrow);
  stage.keys.keyDown(KeyCode::RightArrow);
  stage.run(2);
  EXPECT_LT(math::Distance(quad.transform().position(), standing), 0.02f) << "the held keys do not drive it";
  for (const auto& wheel : quad.wheelColliders) {
    EXPECT_EQ(wheel->motorTorque(), 0);
    EXPECT_EQ(wheel->steerAngle(), 0);
  }

  quad.setReadsInput(true);
  stage.run(2);
  EXPECT_GT(math::Distance(quad.transform().position(), standing), 1) << "drives once it reads them";
  ASSERT_GT(quad.wheelColliders[2]->motorTorque(), 100);
  quad.setReadsInput(false);
  for (const auto& wheel : quad.wheelColliders) {
    EXPECT_EQ(wheel->motorTorque(), 0);
    EXPECT_EQ(wheel->steerAngle(), 0);
  }
}

TEST(QuadRideTest, DrivesForwardAndTurnsToTheSteeredSide) {
  QuadStage stage;
  QuadricyclePhysics& quad = stage.quad();
  stage.run(1);
  stage.keys.keyDown(KeyCode::UpArrow);
  stage.run(3);
  const Vec3 straight = quad.transform().position();
  EXPECT_GT(straight.z, 5) << "3 s of full throttle";
  EXPECT_LT(std::abs(straight.x), 0.5f) << "runs straight";
  stage.keys.keyDown(KeyCode::RightArrow);
  stage.run(2);
  const float heading = math::SignedAngle180(quad.transform().eulerAngles().y);
  EXPECT_GT(heading, 30) << "turned right (toward +x)";
  EXPECT_GT(quad.transform().position().x, straight.x + 1);
  EXPECT_LT(std::abs(QuadStage::Roll(quad)), 15.5f);
  EXPECT_GT(quad.transform().up().y, 0.9f) << "on its wheels";
}

// Across a 20 degree side slope the body leans no further than the limit
// and the quad keeps going along it on its wheels.
TEST(QuadRideTest, StaysUnderItsRollLimitAlongASideSlope) {
  QuadStage stage;
  const float angle = 20;
  const Quat tilt = math::Euler(0, 0, -angle);
  stage.box("Encosta", Vec3(0, 0, 20) - math::Rotate(tilt, math::kUp) * 0.5f, tilt, {10, 1, 60});
  // On the slope's centre line, its surface at y = 0 there.
  QuadricyclePhysics& quad = stage.quad({0, QuadTemplate::kRestHeight + 0.2f, -5}, tilt);
  stage.keys.keyDown(KeyCode::UpArrow);
  float worstRoll = 0;
  for (int i = 0; i < 150; ++i) {
    stage.run(kStep);
    worstRoll = std::max(worstRoll, std::abs(QuadStage::Roll(quad)));
  }
  EXPECT_LE(worstRoll, 15.5f);
  EXPECT_GT(worstRoll, 10) << "the slope does lean it";
  EXPECT_GT(quad.transform().position().z, 0) << "5 m along the slope";
  EXPECT_LT(std::abs(quad.transform().position().x), 4.5f) << "still on the slope";
  EXPECT_GT(quad.transform().up().y, 0.9f);
}
