// The bike in the test scene, ridden through its on-screen controls with the
// real physics. Frames are 1/60 s, physics steps 0.02 s.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BikeScene.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/HoldStill.h"
#include "engine/render/Camera.h"
#include "game/moto/MotoProceduralIKHandler.h"
#include "game/onfoot/MotoCamera.h"

namespace {

using mototest::BikeScene;
using Ridcore::ControladorDaMoto;
using Ridcore::ControlPad;
using Control = Ridcore::ControlPad::Control;
namespace math = engine::math;

BikeScene::Setup Heading(float degrees) {
  return {.beforeStart = [degrees](ControladorDaMoto& bike) {
    bike.transform().setRotation(math::Euler(0, degrees, 0));
  }};
}

TEST(BikeStartTest, BecomesTheLocalBikeAndTheCameraTarget) {
  BikeScene s;
  EXPECT_EQ(ControladorDaMoto::Owner(s.world()), &s.bike());
  auto* camera = engine::Camera::main(s.world())->gameObject().GetComponent<Ridcore::MotoCamera>();
  EXPECT_EQ(camera->target.get(), &s.bike().transform());
  EXPECT_EQ(s.bike().playerName.value().str(), "Guest");
}

// The clutch pause: currentGear reads 0 from the start until 0.15 s after the
// first computed gear, and again for 0.15 s after every shift, while the drive
// force keeps pushing (the speed keeps rising). Tolerance: one frame.
TEST(BikeGearsTest, CurrentGearIsZeroDuringEachClutchPauseWhileTheDriveActs) {
  BikeScene s;
  ControladorDaMoto& bike = s.bike();
  const double start = s.world().time().time();
  s.pad().press(Control::Throttle);
  struct Sample {
    double t;
    int current;
    int computed;
    float speed;
  };
  std::vector<Sample> samples;
  while (s.world().time().time() - start < 3.0) {
    s.frames(1);
    samples.push_back({s.world().time().time() - start, bike.engineSettings.currentGear, bike.currGear, s.speed()});
  }
  for (const Sample& x : samples) {
    if (x.t < 0.15) {
      EXPECT_EQ(x.current, 0) << "at " << x.t;
    }
  }
  auto firstAt = [&](auto pred) { return std::find_if(samples.begin(), samples.end(), pred); };
  auto engaged = firstAt([](const Sample& x) { return x.current == 1; });
  ASSERT_NE(engaged, samples.end());
  EXPECT_LT(engaged->t, 0.25);

  // The first shift (gear 1 to 2), seen by the next physics step: a pause of
  // 0.15 s with the speed rising.
  auto shift = firstAt([](const Sample& x) { return x.computed == 2; });
  ASSERT_NE(shift, samples.end());
  auto pauseStart = std::find_if(shift, samples.end(), [](const Sample& x) { return x.current == 0; });
  ASSERT_NE(pauseStart, samples.end());
  EXPECT_LE(pauseStart->t - shift->t, 0.05);
  auto pauseEnd = std::find_if(pauseStart, samples.end(), [](const Sample& x) { return x.current != 0; });
  ASSERT_NE(pauseEnd, samples.end());
  EXPECT_EQ(pauseEnd->current, 2);
  EXPECT_NEAR(pauseEnd->t - pauseStart->t, 0.15, 2.5 / 60);
  EXPECT_GT(pauseEnd->speed, pauseStart->speed + 0.5f);
}

class BikeHeadingTest : public ::testing::TestWithParam<float> {};

// From rest, full throttle for 8 s accelerates the bike along its heading
// (within 2 degrees, whatever the heading) and shifts up through the gears.
TEST_P(BikeHeadingTest, FullThrottleAcceleratesAlongTheHeadingAndShiftsUp) {
  const float heading = GetParam();
  BikeScene s(Heading(heading));
  const engine::Vec3 from = s.bike().transform().position();
  s.pad().press(Control::Throttle);
  int highest = 0;
  int lastNonZero = 0;
  bool downShift = false;
  for (int i = 0; i < 8 * 60; ++i) {
    s.frames(1);
    const int gear = s.bike().engineSettings.currentGear;
    if (gear != 0 && gear < lastNonZero) downShift = true;
    if (gear != 0) lastNonZero = gear;
    highest = std::max(highest, gear);
  }
  EXPECT_GT(s.speed(), 25);
  EXPECT_GE(highest, 5);
  EXPECT_FALSE(downShift);
  const engine::Vec3 travel = s.bike().transform().position() - from;
  const float travelHeading = std::atan2(travel.x, travel.z) * math::kRad2Deg;
  EXPECT_NEAR(math::DeltaAngle(travelHeading, heading), 0, 2);
  EXPECT_NEAR(s.yaw(), math::SignedAngle180(heading), 2);
}

INSTANTIATE_TEST_SUITE_P(Headings, BikeHeadingTest, ::testing::Values(0.0f, 90.0f, -135.0f));

// Releasing the throttle coasts the bike down; the brake slows it hard
// (more than 6 m/s^2 on average).
TEST(BikeBrakeTest, ReleasingAndBrakingSlowTheBike) {
  BikeScene s;
  s.pad().press(Control::Throttle);
  s.run(5);
  const float top = s.speed();
  s.pad().release(Control::Throttle);
  s.run(1);
  const float coasting = s.speed();
  EXPECT_LT(coasting, top);
  s.pad().press(Control::Brake);
  s.run(1.5);
  EXPECT_LT(s.speed(), coasting - 9);
  EXPECT_GT(s.forwardSpeed(), -0.5f);
}

// At a standstill the brake and the reverse push the bike backwards; the brake
// stops once it rolls backwards faster than 5, so it settles near -5.
TEST(BikeBrakeTest, TheBrakeAtAStandstillPushesTheBikeBackwards) {
  BikeScene s;
  s.pad().press(Control::Brake);
  s.run(1);
  EXPECT_LT(s.forwardSpeed(), -1);
  s.run(4);
  EXPECT_NEAR(s.forwardSpeed(), -5, 0.6f);
}

struct LeanCase {
  float deflection;
  float turnSign;  // +1: the heading turns right
};

void PrintTo(const LeanCase& c, std::ostream* os) { *os << "deflection " << c.deflection; }

class BikeLeanTest : public ::testing::TestWithParam<LeanCase> {};

// Leaning with the joystick at speed: with freestyle off the roll equals the
// lean target (within 1 degree) every frame, it never passes 40 degrees, and
// the bike turns toward the lean.
TEST_P(BikeLeanTest, RollEqualsTheLeanTargetAndTheBikeTurns) {
  const LeanCase c = GetParam();
  BikeScene s;
  ASSERT_FALSE(s.bike().airTimeSettings.freestyle);
  s.pad().press(Control::Throttle);
  s.run(3);
  s.pad().moveJoystick({c.deflection, 0});
  float maxRoll = 0;
  float turned = 0;
  float yaw = s.yaw();
  for (int i = 0; i < 4 * 60; ++i) {
    s.frames(1);
    ASSERT_NEAR(s.roll(), s.bike().turnLeanAmount, 1.0f) << "frame " << i;
    maxRoll = std::max(maxRoll, std::fabs(s.roll()));
    turned += math::DeltaAngle(yaw, s.yaw());
    yaw = s.yaw();
  }
  EXPECT_LE(maxRoll, 40.5f);
  EXPECT_GT(maxRoll, 20);
  EXPECT_GT(turned * c.turnSign, 45);
}

INSTANTIATE_TEST_SUITE_P(Sides, BikeLeanTest, ::testing::Values(LeanCase{0.7f, 1}, LeanCase{-0.7f, -1}));

struct ConformityCase {
  bool groundConformity;
  float settledRoll;
};

void PrintTo(const ConformityCase& c, std::ostream* os) {
  *os << (c.groundConformity ? "groundConformity" : "no groundConformity");
}

class GroundConformityAtRestTest : public ::testing::TestWithParam<ConformityCase> {};

// With no lean, the roll term keeps the present roll when groundConformity is
// set (a bike tilted by 10 degrees stays so) and is 0 otherwise.
TEST_P(GroundConformityAtRestTest, WithoutLeanTheRollTermIsThePresentRoll) {
  const ConformityCase c = GetParam();
  BikeScene s({.beforeStart = [&](ControladorDaMoto& bike) {
    bike.groundConformity = c.groundConformity;
    bike.transform().setRotation(math::Euler(0, 0, 10));
  }});
  s.run(1);
  // Gravity tips a held bike slowly: within a step its roll moves by hundredths of a degree.
  EXPECT_NEAR(s.roll(), c.settledRoll, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Both, GroundConformityAtRestTest,
                         ::testing::Values(ConformityCase{false, 0}, ConformityCase{true, 10}));

// With groundConformity set a held lean does not feed back into its own
// target: on flat ground the roll stays at the lean (within 1.5 degrees)
// instead of adding the lean again every step, which would spin the bike
// round within a second.
TEST(GroundConformityTest, AHeldLeanDoesNotCompound) {
  BikeScene s({.beforeStart = [](ControladorDaMoto& bike) { bike.groundConformity = true; }});
  s.pad().press(Control::Throttle);
  s.run(3);
  s.pad().moveJoystick({0.7f, 0});
  float worst = 0;
  for (int i = 0; i < 3 * 60; ++i) {
    s.frames(1);
    worst = std::max(worst, std::fabs(s.roll() - s.bike().turnLeanAmount));
  }
  EXPECT_LT(worst, 1.5f);
  EXPECT_NEAR(math::SignedAngle180(s.bike().groundZ), 0, 0.5f);
  EXPECT_NEAR(s.bike().turnLeanAmount, -28, 1);  // 0.7 of the 40 degree lean at full speed
}

bool RayHits(BikeScene& s, const engine::Vec3& from, const engine::Vec3& direction) {
  return s.world().system<engine::PhysicsWorld>().Raycast(from, direction, 0.6f);
}

// Throttle with the joystick pulled down lifts the front: isOnWheelie comes
// with the rear ray hitting and the front ray missing; it holds while the
// throttle stays fully open and ends once it is released.
TEST(BikeWheelieTest, ThrottleWithTheWheelieInputLiftsTheFrontUntilTheThrottleIsReleased) {
  BikeScene s;
  ControladorDaMoto& bike = s.bike();
  s.pad().press(Control::Throttle);
  s.run(1.5);
  s.pad().moveJoystick({0.15f, -0.8f});
  ASSERT_TRUE(s.runUntil([&] { return bike.isOnWheelie; }, 3));
  const engine::Vec3 down = math::Rotate(bike.transform().rotation(), {0, -1, 0});
  EXPECT_FALSE(RayHits(s, bike.motoGeometry.fVisualWheel->transform().position(), down));
  EXPECT_TRUE(RayHits(s, bike.motoGeometry.rVisualWheel->transform().position(), {0, -1, 0}));
  EXPECT_LT(s.pitch(), -5);  // nose up

  // The stick back in the centre: the request holds while the throttle is fully open.
  s.pad().moveJoystick({0.15f, 0});
  s.run(0.2);
  EXPECT_TRUE(bike.wheelieInput);
  s.pad().release(Control::Throttle);
  ASSERT_TRUE(s.runUntil([&] { return !bike.isOnWheelie; }, 2));
  EXPECT_FALSE(bike.wheelieInput);
  s.run(1);
  EXPECT_NEAR(s.pitch(), 0, 3);
}

struct FrontRayCase {
  const char* name;
  float noseUp;    // degrees
  float frontGap;  // from the front visual wheel down to a platform under it
  bool onWheelie;
};

void PrintTo(const FrontRayCase& c, std::ostream* os) { *os << c.name; }

class FrontWheelieRayTest : public ::testing::TestWithParam<FrontRayCase> {};

// The front ray follows the bike's own down: with the nose 50 degrees up it
// reaches about 0.39 below the front wheel, so a platform 0.5 below (which a
// world-down ray of 0.6 would find) leaves the bike on a wheelie. The bike is
// held still with its rear wheel on the ground.
TEST_P(FrontWheelieRayTest, TheFrontRayIsCastAlongTheBikesOwnDown) {
  const FrontRayCase c = GetParam();
  BikeScene s;
  ControladorDaMoto& bike = s.bike();
  Ridcore::HoldStill::hold(*bike.rb, Ridcore::HoldStill::kParking);
  bike.transform().SetPositionAndRotation({0, Ridcore::MotoTemplates::kWheelRadius, 0}, math::Euler(-c.noseUp, 0, 0));
  const engine::Vec3 front = bike.motoGeometry.fVisualWheel->transform().position();
  engine::GameObject& platform = s.world().CreateGameObject("Plataforma");
  platform.AddComponent<engine::BoxCollider>().setSize({1.5f, 0.2f, 1.5f});
  platform.transform().setPosition(front + engine::Vec3(0, -c.frontGap - 0.1f, 0.4f));
  s.frames(3);
  EXPECT_NEAR(s.pitch(), -c.noseUp, 1) << "the bike was held still";
  EXPECT_EQ(bike.isOnWheelie, c.onWheelie);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrontWheelieRayTest,
                         ::testing::Values(FrontRayCase{"NoseUpPlatformBeyondTheTiltedRay", 50, 0.5f, true},
                                           FrontRayCase{"NoseUpPlatformWithinTheTiltedRay", 50, 0.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class HeldWheelieTest : public ::testing::TestWithParam<const char*> {};

// Throttle with the stick pulled down, held for 6 s, on every bike of the
// menu: once the front is up it settles at a rideable angle, the bike stays
// on a wheelie every frame, keeps its heading and keeps riding.
TEST_P(HeldWheelieTest, AWheelieHeldForSixSecondsSettlesAndStaysAWheelie) {
  BikeScene s({.bikeTemplate = GetParam()});
  ControladorDaMoto& bike = s.bike();
  s.pad().press(Control::Throttle);
  s.run(1.5);
  const float heading = s.yaw();
  s.pad().moveJoystick({0, -0.8f});
  const double pulled = s.world().time().time();
  ASSERT_TRUE(s.runUntil([&] { return bike.isOnWheelie; }, 2));
  s.run(1);  // the front finds its angle
  float lowest = 90, highest = -90;
  int offWheelie = 0;
  while (s.world().time().time() < pulled + 6) {
    s.frames(1);
    const float noseUp = -s.pitch();
    lowest = std::min(lowest, noseUp);
    highest = std::max(highest, noseUp);
    offWheelie += bike.isOnWheelie ? 0 : 1;
  }
  EXPECT_EQ(offWheelie, 0);
  EXPECT_GT(lowest, 8) << "the front stays up";
  EXPECT_LT(highest, 45) << "the bike does not stand on its tail";
  EXPECT_NEAR(math::DeltaAngle(heading, s.yaw()), 0, 10);
  EXPECT_GT(s.forwardSpeed(), 8);
  s.pad().release(Control::Throttle);
  ASSERT_TRUE(s.runUntil([&] { return !bike.isOnWheelie; }, 3));
}

INSTANTIATE_TEST_SUITE_P(MenuBikes, HeldWheelieTest,
                         ::testing::Values(Ridcore::MotoTemplates::kStreetBike, Ridcore::MotoTemplates::kSportBike),
                         [](const auto& info) { return std::string(info.param); });

// Off the end of the ramp the bike is airborne, and with both rays finding
// nothing it is not on a wheelie.
TEST(BikeWheelieTest, AJumpOffTheRampIsAirborneAndNotAWheelie) {
  using Ridcore::BikeTestScene::kRampFoot;
  BikeScene s({.beforeStart = [](ControladorDaMoto& bike) {
    bike.transform().setPosition(kRampFoot + engine::Vec3(0, Ridcore::MotoTemplates::kWheelRadius, -30));
  }});
  ControladorDaMoto& bike = s.bike();
  s.pad().press(Control::Throttle);
  ASSERT_TRUE(s.runUntil([&] { return bike.isAirborne; }, 6));
  s.run(0.3);  // well clear of the ramp
  EXPECT_TRUE(bike.isAirborne);
  EXPECT_FALSE(bike.isOnWheelie);
  EXPECT_GT(bike.transform().position().y, 2);
  ASSERT_TRUE(s.runUntil([&] { return !bike.isAirborne; }, 3));
  s.run(1);
  EXPECT_NEAR(s.roll(), 0, 1);
  EXPECT_GT(s.speed(), 10);
}

struct ControlsCase {
  const char* name;
  ControladorDaMoto::Controls controls;
  double seconds;
  float minForwardSpeed, maxForwardSpeed;
  float minTurn, maxTurn;  // degrees of heading gained, + to the right
  bool wheelie;            // on a wheelie at the end
};

void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class BikeControlsTest : public ::testing::TestWithParam<ControlsCase> {};

// The physics rides the bike from its input entry point alone, with the
// on-screen controls off.
TEST_P(BikeControlsTest, TheBikeRidesFromItsControlsAlone) {
  const ControlsCase c = GetParam();
  BikeScene s;
  s.holdControls(c.controls);
  float turned = 0, yaw = s.yaw();
  for (int i = 0; i < static_cast<int>(c.seconds * 60); ++i) {
    s.frames(1);
    turned += math::DeltaAngle(yaw, s.yaw());
    yaw = s.yaw();
  }
  EXPECT_GE(s.forwardSpeed(), c.minForwardSpeed);
  EXPECT_LE(s.forwardSpeed(), c.maxForwardSpeed);
  EXPECT_GE(turned, c.minTurn);
  EXPECT_LE(turned, c.maxTurn);
  EXPECT_EQ(s.bike().isOnWheelie, c.wheelie);
  EXPECT_EQ(s.bike().customLeanAxis.value(), c.controls.lean);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BikeControlsTest,
    ::testing::Values(ControlsCase{"Throttle", {.acceleration = 1, .rawAcceleration = 2}, 3, 5, 40, -3, 3, false},
                      ControlsCase{"ThrottleAndSteerRight",
                                   {.steer = 0.5f, .acceleration = 1, .rawAcceleration = 2, .lean = 0.5f}, 4, 3, 40,
                                   20, 360, false},
                      ControlsCase{"ThrottleAndSteerLeft",
                                   {.steer = -0.5f, .acceleration = 1, .rawAcceleration = 2, .lean = -0.5f}, 4, 3, 40,
                                   -360, -20, false},
                      ControlsCase{"BrakeAtAStandstillReverses", {.acceleration = -1, .rawAcceleration = -2}, 2, -10,
                                   -0.3f, -5, 5, false},
                      ControlsCase{"ThrottleWithTheWheelieRequest",
                                   {.acceleration = 1, .rawAcceleration = 2, .wheelie = true}, 2.5, 3, 40, -10, 10,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// On a wheelie the controls' request is left alone: only the physics step
// ends it, once the throttle is no longer held fully.
TEST(BikeWheelieTest, OnAWheelieTheControlsRequestIsLeftToTheBike) {
  BikeScene s;
  ControladorDaMoto& bike = s.bike();
  s.holdControls({.acceleration = 1, .rawAcceleration = 2, .wheelie = true});
  ASSERT_TRUE(s.runUntil([&] { return bike.isOnWheelie; }, 3));
  s.holdControls({.acceleration = 1, .rawAcceleration = 2, .wheelie = false});
  s.run(0.3);
  EXPECT_TRUE(bike.wheelieInput);
  EXPECT_TRUE(bike.isOnWheelie);
  s.holdControls({.acceleration = 0.9f, .rawAcceleration = 0, .wheelie = false});
  ASSERT_TRUE(s.runUntil([&] { return !bike.isOnWheelie; }, 3));
  EXPECT_FALSE(bike.wheelieInput);
}

// The rider's lean targets: on a wheelie steering left leans the rider toward
// +35 and forward toward 50, and the flag reaches the pose component; off a
// wheelie, steering left gives a negative sideways target.
TEST(BikeRiderPoseTest, LeanTargetsFollowTheWheelieAndItsSideMemory) {
  BikeScene s;
  ControladorDaMoto& bike = s.bike();
  auto& pose = *bike.GetComponentInChildren<Ridcore::MotoProceduralIKHandler>();
  s.pad().press(Control::Throttle);
  s.run(1);
  s.pad().moveJoystick({-0.15f, 0});
  s.run(0.5);
  EXPECT_LT(pose.leanSidewaysAngle.value(), -1);
  s.pad().moveJoystick({-0.15f, -0.8f});
  ASSERT_TRUE(s.runUntil([&] { return bike.isOnWheelie; }, 3));
  s.run(0.1);
  EXPECT_TRUE(pose.isOnWheelie.value());
  s.run(0.4);
  EXPECT_GT(pose.leanSidewaysAngle.value(), 10);
  EXPECT_TRUE(bike.lastLeft);
  EXPECT_GT(pose.leanFowardAngle.value(), 30);
}

// A gear count below 1 is logged as an error naming the bike and taken as 1:
// the bike rides in one gear with finite values.
TEST(BikeFaultsTest, AGearCountBelowOneIsLoggedAndTakenAsOne) {
  BikeScene s({.beforeStart = [](ControladorDaMoto& bike) { bike.engineSettings.numOfGears = 0; }});
  EXPECT_TRUE(s.log().contains("numOfGears", engine::LogLevel::Error));
  EXPECT_TRUE(s.log().contains(Ridcore::MotoTemplates::kStreetBike, engine::LogLevel::Error));
  s.pad().press(Control::Throttle);
  s.run(3);
  EXPECT_EQ(s.bike().engineSettings.currentGear, 1);
  EXPECT_TRUE(std::isfinite(s.bike().engineSettings.gearRatio));
  EXPECT_GT(s.speed(), 5);
  EXPECT_EQ(s.log().count("numOfGears"), 1u);
}

}  // namespace
