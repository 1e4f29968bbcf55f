/*
 * Feeds raw key, mouse, touch and text events through InputDriver or a scripted InputScript and
 * checks what Input reports. Events gathered between frames become visible after the next step, so
 * the tests inject, step and then read. Edges, movement deltas and typed text belong to a single
 * frame, while held keys and smoothed axes carry over. The script's callback reads the state once
 * per played frame.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.1;

struct InputTest : ::testing::Test {
  // Must stay the first member: `input` and `driver` are initialised from it, and members are set
  // up in declaration order.
  World world;
  Input& input = world.system<Input>();
  InputDriver driver{world};
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  void SetUp() override { world.log().addSink(log); }
  void frame() { world.step(kFrame); }
};

}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldLastsUntilRelease) {
  driver.keyDown(KeyCode::Return);
  frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(input.GetKey(KeyCode::Return));
  frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(input.GetKey(KeyCode::Return));
  // The key is already down, so the repeat must not produce a second GetKeyDown.
  driver.keyDown(KeyCode::Return);  // a repeat of a held key
  frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
  driver.keyUp(KeyCode::Return);
  frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(input.GetKey(KeyCode::Return));
  frame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Return));
}

TEST_F(InputTest, PressAndReleaseBetweenFramesShowsBothEdgesInOneFrame) {
  driver.keyDown(KeyCode::R);
  driver.keyUp(KeyCode::R);
  frame();
  // Both edges are kept although the key is up again by the time the frame reads it; a quick tap
  // is not lost.
  EXPECT_TRUE(input.GetKeyDown(KeyCode::R));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::R));
  EXPECT_FALSE(input.GetKey(KeyCode::R));
}

TEST_F(InputTest, NoneIsNeverHeld) {
  driver.keyDown(KeyCode::None);
  driver.keyDown(KeyCode::LeftArrow);
  frame();
  EXPECT_FALSE(input.GetKey(KeyCode::None));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::None));
  EXPECT_TRUE(input.GetKey(KeyCode::LeftArrow));
}

TEST_F(InputTest, HorizontalRisesWithSensitivityAndFallsWithGravity) {
  // Default sensitivity and gravity 3 per second, frames of 0.1 s.
  InputScript script;
  // The key counts as held in frames 0 to 4. At 0.3 per frame the axis reads 0.3, 0.6, 0.9, then
  // is capped at 1.0; from frame 5 it falls by 0.3 each frame. The raw axis jumps straight between
  // 1 and 0.
  script.hold(0, 5, KeyCode::RightArrow);
  std::vector<float> smooth, raw;
  script.play(world, 8, kFrame, [&](int) {
    smooth.push_back(input.GetAxis("Horizontal"));
    raw.push_back(input.GetAxisRaw("Horizontal"));
  });
  const std::vector<float> expectedSmooth{0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 0.7f, 0.4f, 0.1f};
  const std::vector<float> expectedRaw{1, 1, 1, 1, 1, 0, 0, 0};
  for (size_t i = 0; i < expectedSmooth.size(); ++i) {
    EXPECT_NEAR(smooth[i], expectedSmooth[i], 1e-5) << "frame " << i;
    EXPECT_EQ(raw[i], expectedRaw[i]) << "frame " << i;
  }
}

TEST_F(InputTest, ReversingSnapsThroughZeroAndOpposingKeysCancel) {
  InputScript script;
  // D is held in frames 0 to 3, A goes down in frame 4 and stays down, and D joins it in frame 6.
  script.hold(0, 4, KeyCode::D).keyDown(4, KeyCode::A).keyDown(6, KeyCode::D);
  std::vector<float> values;
  script.play(world, 7, kFrame, [&](int) { values.push_back(input.GetAxis("Horizontal")); });
  EXPECT_NEAR(values[3], 1.0f, 1e-5);
  // Without the snap to zero, the value would still be 1.0 - 0.3 = 0.7 here.
  EXPECT_NEAR(values[4], -0.3f, 1e-5) << "reversal starts from 0";
  EXPECT_NEAR(values[5], -0.6f, 1e-5);
  // The two keys cancel to a target of 0, so the value moves from -0.6 to -0.3.
  EXPECT_NEAR(values[6], -0.3f, 1e-5) << "both held: back toward 0 at gravity";
}

TEST_F(InputTest, AxesFollowRealTimeWhileGameTimeIsStopped) {
  world.time().setTimeScale(0);
  driver.keyDown(KeyCode::W);
  frame();
  // One frame of 0.1 s real time at 3 per second gives 0.3, although game time did not advance.
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.3f, 1e-5);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
  EXPECT_EQ(input.GetAxis("Jump"), 0);
  EXPECT_EQ(input.GetAxisRaw("Jump"), 0);
  // Both reads above count together: the name is reported once, not once per call or per method.
  EXPECT_EQ(log->count("Jump"), 1u);
}

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltas) {
  InputScript script;
  // Frame 2 has no event, so the touch is still there but Stationary. It is still listed in frame
  // 3, where it ends, and is gone in frame 4.
  script.touchBegan(0, 4, {100, 100}).touchMoved(1, 4, {110, 95}).touchEnded(3, 4, {120, 95});
  std::vector<Touch> seen;
  std::vector<int> counts;
  script.play(world, 5, kFrame, [&](int) {
    counts.push_back(input.touchCount());
    if (input.touchCount() > 0) seen.push_back(input.GetTouch(0));
  });
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 0}));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].deltaPosition, Vec2(0, 0));
  EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[1].deltaPosition, Vec2(10, -5));
  EXPECT_EQ(seen[2].phase, TouchPhase::Stationary);
  EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[3].position, Vec2(120, 95));
  // The end event carries a movement of its own: from x 110 to 120.
  EXPECT_EQ(seen[3].deltaPosition, Vec2(10, 0));
  for (const Touch& t : seen) EXPECT_EQ(t.fingerId, 4);
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenAsBeganThenEnded) {
  driver.touchBegan(2, {50, 50});
  // Arrives in the same frame as the start, so the end is held back for one frame; otherwise a
  // reader would never see Began.
  driver.touchEnded(2, {50, 50});
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, MouseAxesAreScaledRawMouseMovementWithoutTouches) {
  driver.mouseMoved({100, 100});
  frame();
  driver.mouseMoved({130, 90});
  // Adds to the absolute movement: 30 + 5 = 35 pixels, scaled by 0.1 to 3.5. Vertically 90 - 100 =
  // -10 gives -1.0.
  driver.mouseMovedBy({5, 0});  // relative motion, as with a locked cursor
  frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), -1.0f);
  frame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0);
}

TEST_F(InputTest, MouseAxesComeFromTheFirstMovingTouchNotPressedOnUI) {
  driver.touchBegan(1, {10, 10});   // lands on a control
  driver.touchBegan(2, {500, 300});  // free screen
  driver.mouseMoved({400, 400});
  frame();
  // The mark is set after the step that delivers the touch and applies to that finger until its
  // touch ends.
  input.markTouchOverUI(1);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0) << "touches present: the mouse does not count; Began does not move";

  driver.touchMoved(1, {60, 10});
  frame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0) << "the control's finger never turns the view";

  // Both fingers move, but finger 1 is marked, so the axes take finger 2's movement of (20, -20)
  // and read 2.0 and -2.0.
  driver.touchMoved(1, {90, 10});
  driver.touchMoved(2, {520, 280});
  frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);

  driver.touchEnded(1, {90, 10});
  frame();
  // The same finger id comes back as a new touch without the mark, so its 10 pixels count and give
  // 1.0.
  driver.touchBegan(1, {0, 0});
  frame();
  driver.touchMoved(1, {10, 0});
  frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f) << "the mark ends with its touch";
}

TEST_F(InputTest, MouseButtonEdges) {
  driver.mouseButtonDown(0);
  frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButton(1));
  driver.mouseButtonUp(0);
  frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  // An index beyond the real buttons reads as not pressed.
  EXPECT_FALSE(input.GetMouseButtonDown(9));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  driver.text("ol");
  // Text from several events in one frame is joined in order, and a character of more than one
  // byte arrives whole.
  driver.text("á");
  frame();
  EXPECT_EQ(input.inputString(), "olá");
  frame();
  EXPECT_EQ(input.inputString(), "");
}
