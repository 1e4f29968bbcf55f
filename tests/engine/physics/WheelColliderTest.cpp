/*
 * Checks the friction curve on its own, then a four-wheeled box on the floor: ride height, drive,
 * steering, braking and loss of ground contact. SetUp builds the car, and each wheel is a child
 * object whose collider acts on the car's body. The car tests step first so that the suspension
 * settles, and only then apply torque or speed, because grip depends on the load that the springs
 * carry.
 */
#include <cmath>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

constexpr float kRadius = 0.3f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 20000;

// A 100 kg box on four wheels at its corners, its origin at the suspension tops.
struct WheelColliderTest : PhysicsScene {
  void SetUp() override {
    PhysicsScene::SetUp();
    floor();
    // The height equals travel plus radius, 0.3 + 0.3, so with the springs fully extended the
    // wheels just touch the floor.
    car = &dynamicBox("Car", {0, 0.6f, 0}, {2, 0.5f, 4}, 100);
    // Wheels 0 and 1 are at the front (+z), 2 and 3 at the back; the tests steer the first pair
    // and drive the second.
    const Vec3 corners[4] = {{-0.8f, 0, 1.5f}, {0.8f, 0, 1.5f}, {-0.8f, 0, -1.5f}, {0.8f, 0, -1.5f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& go = world.CreateGameObject("Wheel" + std::to_string(i), &car->transform());
      go.transform().setLocalPosition(corners[i]);
      WheelCollider& wheel = go.AddComponent<WheelCollider>();
      wheel.setRadius(kRadius);
      wheel.setSuspensionDistance(kTravel);
      wheel.setSuspensionSpring({kSpring, 2000, 0.5f});
      wheels[i] = &wheel;
    }
  }
  Rigidbody* car = nullptr;
  WheelCollider* wheels[4] = {};
};

}  // namespace

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenSettlesOnTheAsymptote) {
  const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  struct Case {
    float slip, value;
  } cases[] = {{0, 0}, {0.2f, 1.5f}, {0.4f, 2}, {-0.4f, 2}, {0.6f, 1.5f}, {0.8f, 1}, {3, 1}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5f) << c.slip;
}

// Each wheel carries 245 N: the spring sits 12 mm below its rest point, so
// the tops ride 0.3 * 0.5 - 0.012 + 0.3 = 0.438 m above the floor (within 1 cm).
TEST_F(WheelColliderTest, SuspensionCarriesTheBodyAtItsSpringHeight) {
  // Three seconds let the car sink onto its springs and the bounce die out.
  steps(150);
  const float load = 100 * 9.81f / 4;
  EXPECT_NEAR(car->transform().position().y, kTravel * 0.5f - load / kSpring + kRadius, 0.01f);
  EXPECT_LT(glm::length(car->velocity()), 0.05f);
  for (WheelCollider* wheel : wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, load, 10);
    EXPECT_EQ(hit.collider->name(), "Floor");
    Vec3 position;
    Quat rotation;
    wheel->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, kRadius, 0.01f) << "the wheel touches the floor";
    EXPECT_EQ(wheel->attachedRigidbody(), car);
  }
}

TEST_F(WheelColliderTest, MotorTorqueAcceleratesAndSteeringTurns) {
  steps(100);
  // 50 N m is within the grip (245 N at 0.3 m): about 3 m/s^2.
  wheels[2]->setMotorTorque(50);
  wheels[3]->setMotorTorque(50);
  steps(50);
  const Vec3 v = car->velocity();
  EXPECT_GT(v.z, 2.0f);
  EXPECT_LT(std::abs(v.x), 0.2f);
  // Turns per second times the circumference give the speed of the tread, which without slip
  // equals the car's forward speed.
  EXPECT_NEAR(wheels[2]->rpm() / 60 * 2 * math::kPi * kRadius, v.z, 0.3f * v.z) << "rolling with little slip";
  EXPECT_NEAR(car->transform().position().y, 0.44f, 0.05f);

  wheels[0]->setSteerAngle(20);
  wheels[1]->setSteerAngle(20);
  steps(50);
  EXPECT_GT(car->transform().forward().x, 0.1f) << "a positive steer turns toward +x";
  EXPECT_GT(car->angularVelocity().y, 0.1f);
}

TEST_F(WheelColliderTest, BrakedWheelsStopTheCarAndAirborneWheelsAreNotGrounded) {
  steps(100);
  car->setVelocity({0, 0, 5});
  for (WheelCollider* wheel : wheels) wheel->setBrakeTorque(2000);
  steps(75);
  EXPECT_LT(std::abs(car->velocity().z), 0.1f);

  car->setPosition({0, 5, 0});
  // The wheels look for ground again in a step. They reach 0.6 m below their tops, far from a
  // floor 5 m down.
  steps(1);
  EXPECT_FALSE(wheels[0]->isGrounded());
  WheelHit hit;
  EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
}
