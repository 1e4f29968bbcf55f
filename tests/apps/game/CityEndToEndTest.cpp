// The game executable in a window on a private Xvfb display with Mesa's
// software renderer, riding the city: a drive script goes through consent
// and the garage into an offline ride straight up the avenue (past a
// crossing and the gas station, over the big kicker of the jump area),
// taking screenshots on the way; then the garage and the riding HUD at 4:3
// 800x600 and at 16:9 1920x1080. The pictures are kept in the build tree
// (city-e2e-shots) and checked: lit and not washed out, the ground shows
// detail, and the road moves under the camera when the bike does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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


// The scale of the game's canvases (1920x1080 reference, matched halfway
// between width and height).
float HudScale(int width, int height) {
  return std::exp2((std::log2(width / 1920.0f) + std::log2(height / 1080.0f)) * 0.5f);
}

const char* const kFrontDoor =
    "0 wait shown Canvas/GDPR_Popup\n"
    "0 tap Canvas/GDPR_Popup/Aceitar\n"
    "0 wait scene 1\n"
    "0 wait shown Canvas/Garagem/Jogar\n"
    "0 screenshot garage.png\n"
    "0 tap Canvas/Garagem/Jogar\n"
    "0 wait scene 2\n"
    "0 wait shown MotoRua\n";

// The ride: standing still for two pictures, then full throttle from 5 s
// (about 15 m/s three seconds later, airborne over the kicker near 13 s).
const char* const kRide =
    "4.0 screenshot still-a.png\n"
    "4.5 screenshot still-b.png\n"
    "5.0 press throttle\n"
    "7.6 screenshot crossing.png\n"
    "8.0 screenshot moving-a.png\n"
    "8.5 screenshot moving-b.png\n"
    "9.6 screenshot gas-station.png\n"
    "13.3 screenshot jump.png\n"
    "13.6 end\n";

const char* const kHudOnly =
    "4.5 screenshot hud.png\n"
    "4.6 end\n";

struct GameRun {
  std::string name;
  int width, height;
  const char* script;
};

const GameRun kRuns[] = {
    {"ride-1280x720", 1280, 720, kRide}, {"hud-800x600", 800, 600, kHudOnly}, {"hud-1920x1080", 1920, 1080, kHudOnly}};

class CityEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // As in the windowed end-to-end test: the GL driver unloads itself at
    // exit, so leak reports of the child would point into no module.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    xvfb_ = std::make_unique<engine::testing::XvfbServer>("1920x1080x24");
    if (!xvfb_->available()) return;
    // Kept after the run: the pictures are the test's artefacts.
    dir_ = fs::path(RIDCORE_ARTEFACT_DIR);
    fs::remove_all(dir_);
    for (const GameRun& run : kRuns) {
      const fs::path folder = dir_ / run.name;
      fs::create_directories(folder);
      std::string script = std::string(kFrontDoor) + run.script;
      // Screenshots go into the run's folder.
      for (size_t at = script.find("screenshot "); at != std::string::npos; at = script.find("screenshot ", at + 1)) {
        script.insert(at + 11, folder.string() + "/");
      }
      std::ofstream(folder / "ride.drive") << script;
      exitCodes_.push_back(
          RunGame({"--prefs", ":memory:", "--size", std::to_string(run.width) + "x" + std::to_string(run.height),
                   "--no-vsync", "--seed", "1", "--drive", (folder / "ride.drive").string()},
                  folder / "game.err", std::chrono::seconds(300)));
    }
  }
  static void TearDownTestSuite() { xvfb_.reset(); }

  void SetUp() override {
    if (!xvfb_->available()) GTEST_SKIP() << "no X server for the window: " << xvfb_->failure();
    for (size_t i = 0; i < exitCodes_.size(); ++i) {
      ASSERT_EQ(exitCodes_[i], 0) << kRuns[i].name << ":\n" << ReadText(dir_ / kRuns[i].name / "game.err");
    }
  }

  static Picture shot(const GameRun& run, const std::string& name) {
    Picture picture(dir_ / run.name / name);
    EXPECT_TRUE(picture.loaded()) << run.name << "/" << name << " was not written";
    if (picture.loaded()) {
      EXPECT_EQ(picture.width(), run.width);
      EXPECT_EQ(picture.height(), run.height);
    }
    return picture;
  }

  static void checkLitWithGroundDetail();
  static void checkMotion();
  static void checkLayouts();

  static inline std::unique_ptr<engine::testing::XvfbServer> xvfb_;
  static inline fs::path dir_;
  static inline std::vector<int> exitCodes_;
};

// One game run per size serves every check (the offline ride binds a fixed
// port, so the runs cannot overlap, and each takes half a minute).
TEST_F(CityEndToEndTest, RidingTheCityInAWindow) {
  {
    SCOPED_TRACE("every picture of the ride is lit, with detail on the ground");
    checkLitWithGroundDetail();
  }
  {
    SCOPED_TRACE("the road moves under the camera when the bike does");
    checkMotion();
  }
  {
    SCOPED_TRACE("garage and HUD hold their layout at every size");
    checkLayouts();
  }
}

void CityEndToEndTest::checkLitWithGroundDetail() {
  const GameRun& run = kRuns[0];
  const int w = run.width, h = run.height;
  for (const char* name : {"crossing.png", "moving-a.png", "gas-station.png", "jump.png"}) {
    const Picture p = shot(run, name);
    if (!p.loaded()) continue;
    const int mean = p.meanLuminance(0, 0, w, h);
    EXPECT_GT(mean, 60) << name << " is too dark";
    EXPECT_LT(mean, 200) << name << " is washed out";
    EXPECT_GT(p.distinctColours(), 2000u) << name;
    // The ground left of the bike, below the horizon and clear of the HUD.
    EXPECT_GT(p.luminanceDeviation(w / 20, h / 20, w * 2 / 5, h * 2 / 5), 6.0) << name << ": a flat ground";
  }
}

void CityEndToEndTest::checkMotion() {
  const GameRun& run = kRuns[0];
  const int w = run.width, h = run.height;
  const Picture stillA = shot(run, "still-a.png"), stillB = shot(run, "still-b.png");
  const Picture movingA = shot(run, "moving-a.png"), movingB = shot(run, "moving-b.png");
  if (!stillA.loaded() || !stillB.loaded() || !movingA.loaded() || !movingB.loaded()) return;
  // The road band below the bike's wheels and either side of it (not the HUD).
  const int x0 = w / 20, x1 = w * 7 / 10, y0 = h / 20, y1 = h * 2 / 5;
  const double still = stillA.meanDifference(stillB, x0, y0, x1, y1);
  const double moving = movingA.meanDifference(movingB, x0, y0, x1, y1);
  EXPECT_GT(moving, 6.0) << "two pictures 0.5 s apart at speed look alike";
  EXPECT_GT(moving, still * 3 + 3) << "still " << still << ", moving " << moving;
}

void CityEndToEndTest::checkLayouts() {
  for (const GameRun& run : kRuns) {
    const float scale = HudScale(run.width, run.height);
    const Picture garage = shot(run, "garage.png");
    const Picture hud = shot(run, run.script == kRide ? "still-a.png" : "hud.png");
    if (!garage.loaded() || !hud.loaded()) continue;
    // Select, play and online: three separate buttons along the bottom.
    const int row = static_cast<int>(45 * scale);  // below the captions
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < run.width; ++x) {
      const bool orange = ButtonOrange(garage.pixel(x, row));
      if (orange && !inside) ++runs;
      inside = orange;
    }
    EXPECT_EQ(runs, 3) << run.name << ": the garage's bottom buttons";
    // Brake, throttle and wheelie inside the screen, each with its symbol.
    struct Plate {
      const char* name;
      float fromRight, bottom, width, height;
    };
    const Plate plates[] = {
        {"brake", 270, 40, 200, 200}, {"throttle", 40, 40, 200, 200}, {"wheelie", 40, 270, 200, 150}};
    for (const Plate& p : plates) {
      const int x1 = run.width - static_cast<int>(p.fromRight * scale);
      const int x0 = x1 - static_cast<int>(p.width * scale);
      const int y0 = static_cast<int>(p.bottom * scale);
      const int y1 = y0 + static_cast<int>(p.height * scale);
      const int area = (x1 - x0) * (y1 - y0);
      EXPECT_GT(hud.count(x0, y0, x1, y1, NearWhite), area / 25) << run.name << ": " << p.name << " button";
    }
  }
}

}  // namespace
}  // namespace Ridcore
