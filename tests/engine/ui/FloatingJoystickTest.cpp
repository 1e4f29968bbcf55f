/*
 * Presses and drags inside a joystick area and checks the direction it reports, where its handle
 * sits and when it shows. The joystick appears where the first finger lands, measures that
 * finger's offset against its radius, and goes back to zero and hidden on release. With a
 * background 100 across the radius is 50, which the expected numbers rest on.
 */
#include "engine/ui/FloatingJoystick.h"

#include "UiFixture.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// A joystick over the left half of the screen (0..400 x 0..600), background 100 across.
struct FloatingJoystickTest : UiFixture {
  FloatingJoystick* stick = nullptr;
  void SetUp() override {
    RectTransform& area = element("Left half", {200, 300}, {400, 600});
    stick = &FloatingJoystick::Create(world, area.transform(), 100);
  }
  bool shown() const { return stick->background()->gameObject().activeSelf(); }
};

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

}  // namespace

TEST_F(FloatingJoystickTest, AppearsUnderTheFingerAndReadsTheOffset) {
  EXPECT_FALSE(shown());
  down(0, {150, 200});
  EXPECT_TRUE(shown());
  EXPECT_EQ(Vec2(stick->background()->transform().position()), Vec2(150, 200));
  expectNear(stick->Direction(), {0, 0});
  move(0, {175, 180});
  // The finger is 25 right and 20 down of the press point: 25 / 50 = 0.5 and -20 / 50 = -0.4.
  expectNear(stick->Direction(), {0.5f, -0.4f});
  expectNear(stick->handle()->anchoredPosition(), {25, -20});
}

TEST_F(FloatingJoystickTest, DragBeyondTheRangeIsNormalisedAndReleaseReturnsToZero) {
  JoystickSettings settings;
  settings.handleRange = 0.5f;
  stick->setSettings(settings);
  down(0, {150, 200});
  move(0, {450, 600});  // far outside, even outside the area: 300 right, 400 up
  // The offset (300, 400) has length 500, so it is scaled down to the unit vector (0.6, 0.8).
  expectNear(stick->Direction(), {0.6f, 0.8f});
  EXPECT_NEAR(glm::length(stick->Direction()), 1, 1e-5);
  // The handle moves by direction times radius times handleRange: 0.6 * 50 * 0.5 = 15 and 0.8 * 50
  // * 0.5 = 20.
  expectNear(stick->handle()->anchoredPosition(), {15, 20});
  up(0, {450, 600});
  EXPECT_EQ(stick->Horizontal(), 0);
  EXPECT_EQ(stick->Vertical(), 0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(stick->handle()->anchoredPosition(), Vec2(0, 0));
}

TEST_F(FloatingJoystickTest, DeadZoneReadsZero) {
  JoystickSettings settings;
  settings.deadZone = 0.2f;
  stick->setSettings(settings);
  down(0, {150, 200});
  move(0, {159, 200});  // 0.18 of the radius
  expectNear(stick->Direction(), {0, 0});
  move(0, {161, 200});
  // 11 / 50 = 0.22 is reported as it is; the value is not rescaled to start from zero at the edge
  // of the dead zone.
  expectNear(stick->Direction(), {0.22f, 0});
}

TEST_F(FloatingJoystickTest, OnlyTheFirstFingerDrivesIt) {
  down(0, {150, 200});
  down(1, {300, 400});
  move(1, {350, 400});
  EXPECT_EQ(Vec2(stick->background()->transform().position()), Vec2(150, 200));
  expectNear(stick->Direction(), {0, 0});
  up(1, {350, 400});
  EXPECT_TRUE(shown());
  move(0, {150, 150});
  // Finger 0 still drives after finger 1 has come and gone: 50 down is the full radius, so -1.
  expectNear(stick->Direction(), {0, -1});
}

TEST_F(FloatingJoystickTest, HidingTheJoystickMidDragReturnsItToZero) {
  down(0, {150, 200});
  move(0, {200, 200});
  stick->gameObject().SetActive(false);
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  // The release comes while the joystick is inactive, so the reset must already have happened on
  // hiding; otherwise it would show again once reactivated.
  up(0, {200, 200});
  stick->gameObject().SetActive(true);
  EXPECT_FALSE(shown());
}
