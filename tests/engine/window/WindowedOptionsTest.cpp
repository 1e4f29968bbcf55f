/*
 * Checks the command-line parser of the windowed program and the schedule that decides when its
 * screenshot is taken. The parser takes out the options it knows, passes the others on in order
 * and reports trouble through an error text; the schedule is asked with the current game time and
 * fires once.
 */
#include "engine/window/WindowedOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WindowedOptionsTest, ReadsWindowOptionsAndLeavesTheRest) {
  // An unknown option keeps its value, so "--level" and "2" both reach rest; "--exit-after" takes
  // no value, so "extra" does too.
  const WindowedOptionsParse p = parseWindowedOptions(
      {"--width", "800", "--level", "2", "--height", "600", "--fullscreen", "--no-vsync", "--screenshot", "12.5",
       "shot.png", "--exit-after", "extra"});
  EXPECT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.window.width, 800);
  EXPECT_EQ(p.options.window.height, 600);
  EXPECT_TRUE(p.options.window.fullScreen);
  EXPECT_FALSE(p.options.window.vsync);
  EXPECT_FALSE(p.options.headless);
  ASSERT_TRUE(p.options.screenshot.has_value());
  EXPECT_DOUBLE_EQ(p.options.screenshot->afterSeconds, 12.5);
  EXPECT_EQ(p.options.screenshot->file, "shot.png");
  EXPECT_TRUE(p.options.screenshot->exitAfter);
  EXPECT_EQ(p.rest, (std::vector<std::string>{"--level", "2", "extra"}));
}

TEST(WindowedOptionsTest, DefaultsAndHeadless) {
  const WindowedOptionsParse p = parseWindowedOptions({"--headless"});
  EXPECT_TRUE(p.error.empty());
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.window.width, 1280);
  EXPECT_EQ(p.options.window.height, 720);
  EXPECT_TRUE(p.options.window.vsync);
  EXPECT_FALSE(p.options.screenshot.has_value());
}

TEST(WindowedOptionsTest, MalformedOptionsAreReported) {
  // Covers missing values, zero, trailing letters, a size that is too large, a negative or
  // non-numeric time, an empty file name, and "--exit-after" without a screenshot.
  const std::vector<std::vector<std::string>> bad = {
      {"--width"},          {"--width", "0"},      {"--height", "12x"},         {"--width", "99999"},
      {"--screenshot", "3"}, {"--screenshot", "-1", "a.png"}, {"--screenshot", "nan", "a.png"},
      {"--screenshot", "2", ""}, {"--exit-after"}};
  for (const auto& args : bad) {
    EXPECT_FALSE(parseWindowedOptions(args).error.empty()) << testing::PrintToString(args);
  }
}

TEST(ScreenshotScheduleTest, DueOnceWhenGameTimeArrives) {
  ScreenshotSchedule none;
  EXPECT_FALSE(none.due(100));
  ScreenshotSchedule s(ScreenshotRequest{2.0, "a.png", false});
  EXPECT_TRUE(s.pending());
  EXPECT_FALSE(s.due(1.99));
  // Asked at 1.99 and then 2.5, it still fires: the time need only be reached, not hit exactly.
  EXPECT_TRUE(s.due(2.5));
  EXPECT_FALSE(s.due(3.0));
  EXPECT_FALSE(s.pending());
}

}  // namespace
}  // namespace engine
