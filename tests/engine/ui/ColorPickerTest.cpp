/*
 * Opens the colour picker, drives its sliders with simulated touches and compares the colours
 * handed to its two callbacks. The fixture collects edits in one list and confirmed colours in
 * another, so a test can tell which callback ran and how often. Build places a hidden picker in
 * the World, Create opens it, and Done closes it again, after which it can be opened afresh.
 */
#include "engine/ui/ColorPicker.h"

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

struct ColorPickerTest : UiFixture {
  std::vector<Vec4> changed, selected;
  // Returns what Create returns: true if the picker opened, false if there is none or it is
  // already open.
  bool open(Vec4 start, bool alpha = true) {
    return ColorPicker::Create(world, start, "Escolha uma cor", [this](Vec4 c) { changed.push_back(c); },
                               [this](Vec4 c) { selected.push_back(c); }, alpha);
  }
  Vec2 centre(const Component& c) { return c.gameObject().GetComponent<RectTransform>()->screenRect().center(); }
  // Screen point at `fraction` along a channel slider.
  Vec2 along(ColorPicker& picker, int channel, float fraction) {
    // Channels follow the order of Vec4, so 3 is alpha. A fraction of 0.75 lands three quarters
    // along the slider and should read as the value 0.75.
    const Rect r = picker.channelSlider(channel).rectTransform().screenRect();
    return {r.x + r.width * fraction, r.center().y};
  }
};

void expectColor(Vec4 actual, Vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "channel " << i;
}

}  // namespace

TEST_F(ColorPickerTest, WithoutAPickerCreateFailsAndLogs) {
  // Create does not build a picker itself; it needs one that Build has already put in the World.
  EXPECT_FALSE(open({1, 0, 0, 1}));
  EXPECT_TRUE(log->contains("colour picker", LogLevel::Error));
  ColorPicker::Done(world);  // harmless
}

TEST_F(ColorPickerTest, ReportsEditsAndTheConfirmedColour) {
  ColorPicker& picker = ColorPicker::Build(world, canvasTransform());
  EXPECT_FALSE(picker.gameObject().activeSelf());
  ASSERT_TRUE(open({0.2f, 0.4f, 0.6f, 1}));
  frame();
  EXPECT_TRUE(picker.gameObject().activeSelf());
  EXPECT_EQ(picker.title().text(), "Escolha uma cor");
  EXPECT_FLOAT_EQ(picker.channelSlider(1).value(), 0.4f);
  EXPECT_TRUE(changed.empty()) << "opening reports nothing";

  down(0, along(picker, 0, 0.75f));
  move(0, along(picker, 0, 0.9f));
  up(0, along(picker, 0, 0.9f));
  // Three touch events give two reports: the press sets 0.75 and the move 0.9. Lifting at the same
  // point changes no value and so reports nothing.
  ASSERT_EQ(changed.size(), 2u);
  expectColor(changed[0], {0.75f, 0.4f, 0.6f, 1});
  expectColor(changed[1], {0.9f, 0.4f, 0.6f, 1});
  expectColor(picker.preview().color(), {0.9f, 0.4f, 0.6f, 1});
  EXPECT_TRUE(selected.empty());

  // Confirming hands over the edited colour but leaves the picker open, which is why the next open
  // is refused.
  tap(0, centre(picker.confirmButton()));
  ASSERT_EQ(selected.size(), 1u);
  expectColor(selected[0], {0.9f, 0.4f, 0.6f, 1});

  EXPECT_FALSE(open({0, 0, 0, 1})) << "already open";
  ColorPicker::Done(world);
  EXPECT_FALSE(picker.isOpen());
  EXPECT_FALSE(picker.gameObject().activeSelf());
  EXPECT_EQ(selected.size(), 1u) << "closing confirms nothing";
}

TEST_F(ColorPickerTest, AlphaIsLockedUnlessEditableAndReopeningStartsFresh) {
  ColorPicker& picker = ColorPicker::Build(world, canvasTransform());
  ASSERT_TRUE(open({1, 1, 1, 0.5f}, false));
  frame();
  // With alpha locked, a tap on its slider neither reports a change nor moves the value from the
  // 0.5 given at opening.
  tap(0, along(picker, 3, 0.1f));
  EXPECT_TRUE(changed.empty());
  EXPECT_FLOAT_EQ(picker.color().w, 0.5f);
  ColorPicker::Done(world);

  changed.clear();
  ASSERT_TRUE(open({0, 0, 0, 0.5f}, true));
  frame();
  // The first session left this slider at 1; reopening must load the new start colour instead.
  EXPECT_FLOAT_EQ(picker.channelSlider(0).value(), 0);
  tap(0, along(picker, 3, 0.1f));
  ASSERT_EQ(changed.size(), 1u);
  expectColor(changed[0], {0, 0, 0, 0.1f});
}
