// The touch input layer on an 800 x 600 screen: a stick and a button on one
// overlay canvas, pressed by injected touches.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/onfoot/VirtualAnalog.h"
#include "game/onfoot/VirtualButton.h"
#include "game/onfoot/VirtualInput.h"

using namespace engine;
using Ridcore::VirtualAnalog;
using Ridcore::VirtualButton;
using Ridcore::VirtualInput;

namespace {

// The stick spans x 100..300, y 100..300 (pivot at its lower right corner).
const Vec2 kStickCentre{200, 200};
// The button is 100 pixels square and so keeps well clear of the stick, which ends at x = 300; a
// touch at either centre reaches one control.
const Vec2 kButtonCentre{600, 200};

// Injected touches are handled when the world steps, so the tests follow each change of a finger
// with a frame before reading any value.
struct Pad : ::testing::Test {
  World world;
  InputDriver input{world};
  VirtualAnalog* stick = nullptr;
  VirtualButton* button = nullptr;

  void SetUp() override {
    world.system<EventSystem>();
    input.setScreenSize(800, 600);
    Transform& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>().transform();
    RectTransform& bg = RectTransform::Create(world, "Stick", &canvas);
    // Both anchors sit in the canvas's lower left corner, which makes the anchored position a
    // plain pixel position on the screen.
    bg.setAnchors({0, 0}, {0, 0});
    bg.setPivot({1, 0});
    bg.setSizeDelta({200, 200});
    bg.setAnchoredPosition({300, 100});
    bg.gameObject().AddComponent<Image>();
    RectTransform& knob = RectTransform::Create(world, "Knob", &bg.transform());
    knob.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    knob.setSizeDelta({60, 60});
    // The knob covers the stick's centre, where the tests put the finger down. Taking it out of
    // raycasts lets the touch land on the stick's own image.
    knob.gameObject().AddComponent<Image>().setRaycastTarget(false);
    stick = &bg.gameObject().AddComponent<VirtualAnalog>();
    stick->inputXAxis = "Horizontal";
    stick->inputYAxis = "Vertical";
    stick->buttonName = "Sprint";

    RectTransform& b = RectTransform::Create(world, "Button", &canvas);
    b.setAnchors({0, 0}, {0, 0});
    b.setSizeDelta({100, 100});
    b.setAnchoredPosition(kButtonCentre);
    b.gameObject().AddComponent<Image>();
    button = &b.gameObject().AddComponent<VirtualButton>();
    button->inputName = "Aim";
    // Runs one frame before any touch, so the controls are already in place when the first finger
    // comes down.
    frame();
  }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) world.step(1.0 / 60);
  }
  float axis(const char* name) { return VirtualInput::GetAxis(world, name); }
  float raw(const char* name) { return VirtualInput::GetAxisRaw(world, name); }
};

}  // namespace

// The offset is divided by half the stick's size, 100 pixels: 50 gives 0.5 and 1.5 gives 0.015,
// which the dead zone turns into 0. An offset of (400, 300) becomes (4, 3), of length 5, and is
// scaled to (0.8, 0.6). The raw axes give just the sign, without dead zone or scaling.
TEST_F(Pad, TheStickMapsTheFingerWithItsDeadZoneAndLimit) {
  struct Case {
    Vec2 finger;  // offset from the stick's centre, pixels
    float x, y;   // GetAxis
    float rawX, rawY;
  } cases[] = {
      {{1.5f, 0}, 0, 0, 1, 0},                  // offset 0.015: inside the dead zone, raw still signed
      {{0, -1.5f}, 0, 0, 0, -1},
      {{50, 0}, 0.5f, 0, 1, 0},
      {{0, 100}, 0, 1, 0, 1},
      {{400, 300}, 0.8f, 0.6f, 1, 1},           // far outside: normalised to length 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finger.x << "," << c.finger.y);
    input.touchBegan(1, kStickCentre);
    frame();
    input.touchMoved(1, kStickCentre + c.finger);
    frame();
    EXPECT_NEAR(axis("Horizontal"), c.x, 1e-3f);
    EXPECT_NEAR(axis("Vertical"), c.y, 1e-3f);
    EXPECT_EQ(raw("Horizontal"), c.rawX);
    EXPECT_EQ(raw("Vertical"), c.rawY);
    // The stick reports the id of the finger that holds it, and kIdle once that finger has lifted.
    EXPECT_EQ(stick->GetId(), 1);
    input.touchEnded(1, kStickCentre + c.finger);
    frame(30);  // no double tap between cases
    EXPECT_EQ(axis("Horizontal"), 0);
    EXPECT_EQ(stick->GetId(), VirtualAnalog::kIdle);
  }
  // The knob stops a third of the size from its anchor.
  input.touchBegan(1, kStickCentre);
  frame();
  // This puts the finger at x = 1100, beyond both the stick and the 800-pixel screen. The stick
  // still follows it, with the offset limited to 1, so the knob stops at 200 / 3, about 66.7
  // pixels.
  input.touchMoved(1, kStickCentre + Vec2(900, 0));
  frame();
  EXPECT_NEAR(stick->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->anchoredPosition().x,
              200.0f / 3, 0.01f);
}

TEST_F(Pad, ADoubleTapWithinTheDelayPressesTheStickButtonUntilTheFingerLifts) {
  struct Case {
    // Seconds from the first press to the second, not from the lift.
    double gap;
    bool pressed;
  } cases[] = {{0.3, true}, {0.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    input.touchBegan(1, kStickCentre);
    frame();
    input.touchEnded(1, kStickCentre);
    // One frame less because the second press takes a frame of its own: for 0.3 s, 17 frames here
    // and one below put the presses 18 frames apart, which is 0.3 s at 60 frames a second.
    frame(static_cast<int>(c.gap * 60) - 1);
    input.touchBegan(1, kStickCentre);
    frame();
    EXPECT_EQ(VirtualInput::GetButton(world, "Sprint"), c.pressed);
    // Keeps the finger down to show that the press lasts as long as the touch and is not a
    // single-frame pulse.
    frame(10);
    EXPECT_EQ(VirtualInput::GetButton(world, "Sprint"), c.pressed);
    input.touchEnded(1, kStickCentre);
    frame();
    EXPECT_FALSE(VirtualInput::GetButton(world, "Sprint"));
    // A full second of rest, so that the last tap of this case cannot pair with the first tap of
    // the next.
    frame(60);
  }
}

TEST_F(Pad, AButtonGivesOneFrameEdgesAndReadsAsARawAxis) {
  input.touchBegan(2, kButtonCentre);
  int downs = 0;
  for (int i = 0; i < 10; ++i) {
    frame();
    // Counts the frames that report the edge; ten frames of holding must add exactly one.
    downs += VirtualInput::GetButtonDown(world, "Aim");
    EXPECT_TRUE(VirtualInput::GetButton(world, "Aim"));
    EXPECT_EQ(raw("Aim"), 1) << "a button entered only as a button reads as a raw axis";
  }
  EXPECT_EQ(downs, 1);
  input.touchEnded(2, kButtonCentre);
  int ups = 0;
  for (int i = 0; i < 10; ++i) {
    frame();
    ups += VirtualInput::GetButtonUp(world, "Aim");
  }
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(raw("Aim"), 0);
  // A name no control has entered reads as released and as zero instead of failing.
  EXPECT_FALSE(VirtualInput::GetButton(world, "Unknown"));
  EXPECT_EQ(axis("Unknown"), 0);
}

TEST_F(Pad, TwoFingersHoldTheStickAndTheButtonAtOnce) {
  input.touchBegan(1, kStickCentre);
  input.touchBegan(2, kButtonCentre);
  frame();
  // 80 of the 100 pixels from centre to edge, hence 0.8 on the vertical axis.
  input.touchMoved(1, kStickCentre + Vec2(0, 80));
  frame();
  EXPECT_NEAR(axis("Vertical"), 0.8f, 1e-3f);
  EXPECT_TRUE(VirtualInput::GetButton(world, "Aim"));
  EXPECT_EQ(VirtualInput::GetActiveAnalogs(world), (std::vector<std::string>{"1", "1", "1"}))
      << "the stick is entered under its three names";
  // Lifts finger 2 alone; finger 1 gets no new event, so its axis must keep the value from its
  // last move.
  input.touchEnded(2, kButtonCentre);
  frame();
  EXPECT_FALSE(VirtualInput::GetButton(world, "Aim"));
  EXPECT_NEAR(axis("Vertical"), 0.8f, 1e-3f) << "lifting one finger leaves the other";
}

TEST_F(Pad, ADestroyedControlReadsAsNoControl) {
  input.touchBegan(2, kButtonCentre);
  frame(2);
  ASSERT_TRUE(VirtualInput::GetButton(world, "Aim"));
  // The finger is still down and no lift is sent, so the released reading has to come from the
  // control being gone. The fixture's button pointer must not be used after this.
  world.Destroy(button->gameObject());
  frame();
  EXPECT_FALSE(VirtualInput::GetButton(world, "Aim"));
  EXPECT_EQ(raw("Aim"), 0);
}
