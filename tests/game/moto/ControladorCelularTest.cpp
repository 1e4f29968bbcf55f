// The on-screen controls of the test scene's bike, pressed with injected
// touches and keys.

#include <gtest/gtest.h>

#include <ostream>

#include "BikeScene.h"
#include "engine/input/InputDriver.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/moto/MobileButtonHandler.h"

namespace {

using mototest::BikeScene;
using Ridcore::ControladorCelular;
using Control = Ridcore::ControlPad::Control;

BikeScene::Setup StoredScheme(int jm) {
  return {.beforeLoad = [jm](engine::World& world) { engine::Prefs(world).SetInt("jm", jm); }};
}

bool Shown(const engine::Handle<Ridcore::MobileButtonHandler>& button) {
  return button->gameObject().activeSelf();
}

struct SchemeCase {
  int storedJm;  // -1: unset
  bool joystick;
};

void PrintTo(const SchemeCase& c, std::ostream* os) { *os << "jm " << c.storedJm; }

class ControlSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

// The stored "jm" picks the scheme at start (unset reads as the joystick):
// the joystick scheme hides the left, right and wheelie buttons, the button
// scheme hides the joystick; throttle, brake and second throttle stay.
TEST_P(ControlSchemeTest, TheStoredChoiceIsAppliedAtStart) {
  const SchemeCase c = GetParam();
  BikeScene s(c.storedJm < 0 ? BikeScene::Setup{} : StoredScheme(c.storedJm));
  ControladorCelular& controls = s.controls();
  EXPECT_EQ(controls.isJoystick, c.joystick);
  EXPECT_EQ(controls.joystick->gameObject().activeSelf(), c.joystick);
  EXPECT_EQ(Shown(controls.left), !c.joystick);
  EXPECT_EQ(Shown(controls.right), !c.joystick);
  EXPECT_EQ(Shown(controls.wheelie), !c.joystick);
  EXPECT_TRUE(Shown(controls.forward));
  EXPECT_TRUE(Shown(controls.backward));
  EXPECT_TRUE(Shown(controls.wheelie1));
  EXPECT_EQ(engine::Prefs(s.world()).GetInt("jm", -1), c.joystick ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, ControlSchemeTest,
                         ::testing::Values(SchemeCase{-1, true}, SchemeCase{1, true}, SchemeCase{0, false}));

TEST(ControlSchemeSwitchTest, SwitchingStoresTheChoiceAndSwapsTheControls) {
  BikeScene s;
  ControladorCelular& controls = s.controls();
  controls.ChangeControllerMode(false);
  EXPECT_EQ(engine::Prefs(s.world()).GetInt("jm", -1), 0);
  EXPECT_FALSE(controls.joystick->gameObject().activeSelf());
  EXPECT_TRUE(Shown(controls.left));
  // The buttons now steer: a finger on "right" turns the steering axis.
  ASSERT_TRUE(s.pad().press(Control::Right));
  s.frames(5);
  EXPECT_GT(s.bike().customSteerAxis, 0.2f);
  controls.ChangeControllerMode(true);
  EXPECT_EQ(engine::Prefs(s.world()).GetInt("jm", -1), 1);
  EXPECT_FALSE(Shown(controls.right));
  EXPECT_FALSE(s.pad().press(Control::Left));  // hidden: nothing to touch
}

// With steering sensitivity and gravity 2, a held steering button reaches
// full deflection in 0.25 s and the axis returns to 0 in 0.5 s after release
// (one frame of slack: the buttons and the controls update in either order).
TEST(ControlTimingTest, ButtonSteeringFollowsSensitivityAndGravity) {
  BikeScene s(StoredScheme(0));
  ASSERT_FLOAT_EQ(s.bike().steerControls.x, 2);
  ASSERT_FLOAT_EQ(s.bike().steerControls.y, 2);
  ASSERT_TRUE(s.pad().press(Control::Right));
  int frames = 0;
  while (s.bike().customSteerAxis < 1 && frames < 60) {
    s.frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 15 + 1, 1);
  EXPECT_FLOAT_EQ(s.bike().customLeanAxis.value(), 1);
  s.pad().release(Control::Right);
  frames = 0;
  while (s.bike().customSteerAxis > 0 && frames < 90) {
    s.frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 30 + 1, 1);
  EXPECT_FLOAT_EQ(s.bike().customSteerAxis, 0);
}

struct ThrottleCase {
  int scheme;  // "jm"
  std::vector<Control> held;
  float raw;
  float axisAfterOneSecond;
};

void PrintTo(const ThrottleCase& c, std::ostream* os) {
  *os << "jm " << c.scheme << " holding";
  for (Control control : c.held) *os << ' ' << Ridcore::ControlPad::Name(control);
}

class ThrottleButtonsTest : public ::testing::TestWithParam<ThrottleCase> {};

// The raw throttle is twice the sum of the held buttons' directions; the
// smoothed axis follows it at sensitivity 1 and stops at +-1.
TEST_P(ThrottleButtonsTest, RawAndSmoothedThrottle) {
  const ThrottleCase c = GetParam();
  BikeScene s(StoredScheme(c.scheme));
  for (Control control : c.held) ASSERT_TRUE(s.pad().press(control));
  s.run(1.1);
  EXPECT_FLOAT_EQ(s.bike().rawCustomAccelerationAxis, c.raw);
  EXPECT_NEAR(s.bike().customAccelerationAxis, c.axisAfterOneSecond, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ThrottleButtonsTest,
    ::testing::Values(ThrottleCase{1, {Control::Throttle}, 2, 1},
                      ThrottleCase{1, {Control::Brake}, -2, -1},
                      ThrottleCase{1, {Control::Throttle, Control::Brake}, 0, 0},
                      ThrottleCase{0, {Control::Throttle, Control::SecondThrottle}, 4, 1},
                      // The second throttle counts in the button scheme only.
                      ThrottleCase{1, {Control::SecondThrottle}, 0, 0}));

struct StickCase {
  float vertical;
  bool wheelieRequested;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << "vertical " << c.vertical; }

class StickWheelieTest : public ::testing::TestWithParam<StickCase> {};

// Pulling the stick below -0.5 asks for a wheelie; pushing it up does not.
TEST_P(StickWheelieTest, PullingDownRequestsAWheelie) {
  const StickCase c = GetParam();
  BikeScene s;
  ASSERT_TRUE(s.pad().moveJoystick({0, c.vertical}));
  s.frames(4);
  EXPECT_EQ(s.bike().wheelieInput, c.wheelieRequested);
}

INSTANTIATE_TEST_SUITE_P(Vertical, StickWheelieTest,
                         ::testing::Values(StickCase{-0.8f, true}, StickCase{-0.4f, false}, StickCase{0.9f, false}));

// The stick's horizontal deflection leans and steers, approached at 2.5 per second.
TEST(StickSteeringTest, HorizontalDeflectionLeansAndSteers) {
  BikeScene s;
  ASSERT_TRUE(s.pad().moveJoystick({0.6f, 0}));
  s.run(2);
  EXPECT_NEAR(s.bike().customLeanAxis.value(), 0.6f, 0.01f);
  EXPECT_NEAR(s.bike().customSteerAxis, 0.6f, 0.01f);
}

// Centring the stick after a steer gives exactly no steering within a few
// seconds, so the throttle's forward shift of the centre of mass comes back.
TEST(StickSteeringTest, ACentredStickEndsTheSteeringAndRestoresTheCentreShift) {
  BikeScene s;
  Ridcore::ControladorDaMoto& bike = s.bike();
  ASSERT_TRUE(s.pad().press(Control::Throttle));
  ASSERT_TRUE(s.pad().moveJoystick({0.5f, 0}));
  s.run(1);
  ASSERT_NE(bike.customSteerAxis, 0);
  const float steeringCentre = bike.rb->centerOfMass().z;
  s.pad().release(Control::Joystick);
  s.run(4);
  EXPECT_EQ(bike.customSteerAxis, 0.0f);
  EXPECT_EQ(bike.customLeanAxis.value(), 0.0f);
  EXPECT_GT(bike.rb->centerOfMass().z, steeringCentre + 0.3f);
}

// A key bound to a button acts as the button only while the button is not
// touched: a touch overrides it until the finger lifts.
TEST(ButtonKeyTest, TheKeyWorksOnlyWhileTheButtonIsUntouched) {
  BikeScene s;
  Ridcore::MobileButtonHandler& throttle = *s.controls().forward;
  ASSERT_EQ(throttle.buttonPress, engine::KeyCode::UpArrow);
  engine::InputDriver keys(s.world());

  keys.keyDown(engine::KeyCode::UpArrow);
  s.frames(2);
  EXPECT_EQ(throttle.buttonPressed, 1);
  s.pad().press(Control::Throttle);
  keys.keyUp(engine::KeyCode::UpArrow);
  s.frames(3);
  EXPECT_TRUE(throttle.stop);
  EXPECT_EQ(throttle.buttonPressed, 1);  // the touch holds it, the key is ignored
  s.pad().release(Control::Throttle);
  s.frames(3);
  EXPECT_FALSE(throttle.stop);
  EXPECT_EQ(throttle.buttonPressed, 0);

  // A touch on the brake while its key is held: released by the finger, then the key again.
  Ridcore::MobileButtonHandler& brake = *s.controls().backward;
  keys.keyDown(engine::KeyCode::DownArrow);
  s.pad().press(Control::Brake);
  s.frames(2);
  EXPECT_EQ(brake.buttonPressed, -1);
  s.pad().release(Control::Brake);
  s.frames(1);
  EXPECT_EQ(brake.buttonPressed, -1);  // untouched again: the held key counts
  keys.keyUp(engine::KeyCode::DownArrow);
  s.frames(2);
  EXPECT_EQ(brake.buttonPressed, 0);
}

}  // namespace
