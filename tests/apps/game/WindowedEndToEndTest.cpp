// The game executable in a window on a private Xvfb display with Mesa's
// software renderer: a drive script goes from the loading scene through
// consent into the menu and on to the riding scene, taking a screenshot in
// the menu and one riding; the pictures are checked for what must be drawn.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/apps/game/GameRun.h"
#include "tests/engine/window/XvfbServer.h"

namespace Ridcore {
namespace {

namespace fs = std::filesystem;
using gametest::ButtonOrange;
using gametest::NearWhite;
using gametest::Picture;
using gametest::ReadText;
using gametest::Rgb;
using gametest::RunGame;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The HUD is laid out for 1920x1080; at 640x360 it is drawn at a third.
constexpr float kHudScale = kHeight / 1080.0f;

// The bike's red paint, lit or in shade.
bool BikePaint(const Rgb& p) { return p.r > 90 && p.r > p.g * 5 / 2 && p.r > p.b * 5 / 2; }

class WindowedEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The GL driver unloads itself when the window closes, so the child's
    // exit-time leak report would point into no module and fail the run; the
    // game's own leaks are checked by the headless end-to-end test.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    xvfb_ = std::make_unique<engine::testing::XvfbServer>();
    if (!xvfb_->available()) return;
    dir_ = fs::path(::testing::TempDir()) / ("ridcore-windowed-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path script = dir_ / "windowed.drive";
    std::ofstream(script) << "0 wait shown Canvas/GDPR_Popup\n"
                             "0 tap Canvas/GDPR_Popup/Aceitar\n"
                             "0 wait scene 1\n"
                             "0 wait shown Canvas/Garagem/Jogar\n"
                             "0 screenshot " << (dir_ / "menu.png").string() << "\n"
                             "0 tap Canvas/Garagem/Jogar\n"
                             "0 wait scene 2\n"
                             "0 wait shown MotoRua\n"
                             "3 screenshot " << (dir_ / "ride.png").string() << "\n"
                             "3 end\n";
    exitCode_ = RunGame({"--prefs", ":memory:", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                         "--no-vsync", "--seed", "1", "--drive", script.string()},
                        dir_ / "game.err", std::chrono::seconds(240));
  }
  static void TearDownTestSuite() {
    xvfb_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void SetUp() override {
    if (!xvfb_->available()) GTEST_SKIP() << "no X server for the window: " << xvfb_->failure();
    ASSERT_EQ(exitCode_, 0) << ReadText(dir_ / "game.err");
  }

  static Picture shot(const std::string& name) {
    Picture picture(dir_ / name);
    EXPECT_TRUE(picture.loaded()) << name << " was not written:\n" << ReadText(dir_ / "game.err");
    if (picture.loaded()) {
      EXPECT_EQ(picture.width(), kWidth);
      EXPECT_EQ(picture.height(), kHeight);
    }
    return picture;
  }

  static inline std::unique_ptr<engine::testing::XvfbServer> xvfb_;
  static inline fs::path dir_;
  static inline int exitCode_ = -1;
};

// One run of the game for both pictures (an offline ride hosts on a fixed
// local port, so two games at once would collide).
TEST_F(WindowedEndToEndTest, MenuAndRideShowWhatMustBeOnScreen) {
  const Picture menu = shot("menu.png");
  const Picture ride = shot("ride.png");
  ASSERT_TRUE(menu.loaded() && ride.loaded());

  EXPECT_GT(menu.distinctColours(), 50u) << "a blank frame";
  EXPECT_GT(menu.count(0, 0, kWidth, kHeight, ButtonOrange), 5000) << "the garage's buttons";
  EXPECT_GT(menu.count(0, 0, kWidth, kHeight, NearWhite), 1000) << "the labels and the name field";
  EXPECT_GT(menu.count(kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4, BikePaint), 500)
      << "the chosen bike on show";

  EXPECT_GT(ride.distinctColours(), 50u) << "a blank frame";
  // Blue sky above the horizon; below it the street, grey and not the sky's blue.
  const Rgb sky = ride.pixel(kWidth / 2, kHeight - 10), ground = ride.pixel(kWidth / 2, 40);
  EXPECT_GT(sky.b, sky.g);
  EXPECT_LT(ground.b - std::min(ground.r, ground.g), 30);

  // The on-screen buttons at their layout rectangles (bottom-right anchored,
  // reference pixels from the right and bottom edges): brake, throttle and
  // the wheelie button above the throttle; each shows its white symbol.
  struct Plate {
    const char* name;
    float fromRight, bottom, width, height;
  };
  const Plate plates[] = {
      {"brake", 270, 40, 200, 200}, {"throttle", 40, 40, 200, 200}, {"wheelie", 40, 270, 200, 150}};
  for (const Plate& p : plates) {
    const int x1 = kWidth - static_cast<int>(p.fromRight * kHudScale);
    const int x0 = x1 - static_cast<int>(p.width * kHudScale);
    const int y0 = static_cast<int>(p.bottom * kHudScale);
    const int y1 = y0 + static_cast<int>(p.height * kHudScale);
    EXPECT_GT(ride.count(x0 + 4, y0 + 4, x1 - 4, y1 - 4, NearWhite), 100) << p.name << " button";
  }

  // Seen from behind, the bike shows its red tail and mudguard below the rider.
  EXPECT_GT(ride.count(0, 0, kWidth, kHeight * 2 / 3, BikePaint), 60) << "the bike below the horizon";
}

}  // namespace
}  // namespace Ridcore
