// Opens a real window on a private Xvfb display with Mesa's software
// renderer, shows a World with a camera, a sun, a lit box on the ground, a
// canvas with a panel and text, and a draggable GUI window, and checks the
// pixels that come back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ResidentLibraries.h"
#include "SmokeScene.h"
#include "XvfbServer.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/window/WindowedRunner.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
  int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

// The pixel at a screen point (bottom-left origin, as the engine's screen space).
Rgb pixel(const RgbaImage& image, const Vec2& screen) {
  const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
  const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
  const uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2]};
}

class WindowedSmokeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    xvfb_ = std::make_unique<testing::XvfbServer>();
  }
  static void TearDownTestSuite() { xvfb_.reset(); }

  void SetUp() override {
    if (!xvfb_->available()) GTEST_SKIP() << "no X server for the window: " << xvfb_->failure();
    WindowedRunnerSettings settings;
    settings.window.width = 640;
    settings.window.height = 360;
    settings.window.vsync = false;
    settings.sound = false;
    runner_ = std::make_unique<WindowedRunner>(settings);
    testing::keepLoadedLibrariesResident();
    buildScene();
  }

  void buildScene() {
    light_ = &testing::buildLitBoxScene(world_);
    camera_ = Camera::main(world_);
    testing::buildHud(world_, panelCentre_, panelSize_);
  }

  RgbaImage frameImage() {
    runner_->captureNextFrame();
    EXPECT_TRUE(runner_->runFrame(world_, 1.0 / 60));
    EXPECT_TRUE(runner_->lastCapture().has_value());
    return runner_->lastCapture().value_or(RgbaImage{});
  }
  // Where the render model's camera puts a world point on the screen.
  Vec2 onScreen(const Vec3& world) const { return Vec2(camera_->WorldToScreenPoint(world)); }

  static inline std::unique_ptr<testing::XvfbServer> xvfb_;
  World world_;
  std::unique_ptr<WindowedRunner> runner_;
  Camera* camera_ = nullptr;
  Light* light_ = nullptr;
  Vec2 panelCentre_{170, 60};
  Vec2 panelSize_{300, 80};
};

TEST_F(WindowedSmokeTest, DrawsTheLitBoxWhereTheCameraSaysAndTheHudOnTop) {
  const RgbaImage image = frameImage();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);

  const Rgb boxTop = pixel(image, onScreen({0, 1, 0}));
  EXPECT_GT(boxTop.r, 120);
  EXPECT_GT(boxTop.r, boxTop.g * 2);
  const Rgb ground = pixel(image, onScreen({-3, 0, -1}));
  EXPECT_NEAR(ground.r, ground.g, 8);
  EXPECT_GT(ground.luminance(), 100);
  const Rgb beyond = pixel(image, onScreen({0, 0, 40}));  // past the ground: the sky
  EXPECT_GT(beyond.b, beyond.r);

  const Vec2 panelMin = panelCentre_ - panelSize_ * 0.5f, panelMax = panelCentre_ + panelSize_ * 0.5f;
  const Rgb panel = pixel(image, panelMin + Vec2(4, 4));
  EXPECT_GT(panel.b, 200);
  EXPECT_LT(panel.r, 40);
  int white = 0;
  for (int y = static_cast<int>(panelMin.y); y < static_cast<int>(panelMax.y); ++y)
    for (int x = static_cast<int>(panelMin.x); x < static_cast<int>(panelMax.x); ++x) {
      const Rgb p = pixel(image, {float(x), float(y)});
      white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
    }
  EXPECT_GT(white, 150) << "the text's glyphs are drawn";
}

TEST_F(WindowedSmokeTest, TheLightsShadowSettingDecidesWhetherTheBoxCastsAShadow) {
  // The box's top casts onto the ground along the light, beside the box as the camera sees it.
  const Vec3 shadowed{0.7f, 0, 0.9f};
  const Vec3 lit{-3, 0, -1};
  for (LightShadows mode : {LightShadows::None, LightShadows::Hard, LightShadows::Soft}) {
    light_->shadows = mode;
    const RgbaImage image = frameImage();
    const int inShadow = pixel(image, onScreen(shadowed)).luminance();
    const int inLight = pixel(image, onScreen(lit)).luminance();
    if (mode == LightShadows::None) {
      EXPECT_NEAR(inShadow, inLight, 6);
    } else {
      EXPECT_LT(inShadow, inLight * 0.7) << "mode " << static_cast<int>(mode);
    }
  }
}

TEST_F(WindowedSmokeTest, TheGuiWindowIsDrawnAndDragsWithTheMouse) {
  const RgbaImage plain = frameImage();
  const Rect& fpsRect = testing::addFrameRateWindow(world_);
  frameImage();  // Dear ImGui lays a new window out in its first frame
  const RgbaImage shown = frameImage();
  const auto changedIn = [](const RgbaImage& a, const RgbaImage& b, const Rect& guiRect) {
    int changed = 0;
    for (int y = static_cast<int>(guiRect.y) + 2; y < static_cast<int>(guiRect.yMax()) - 2; ++y)
      for (int x = static_cast<int>(guiRect.x) + 2; x < static_cast<int>(guiRect.xMax()) - 2; ++x) {
        const Vec2 screen{float(x), float(a.height - 1 - y)};
        changed += std::abs(pixel(a, screen).luminance() - pixel(b, screen).luminance()) > 10 ? 1 : 0;
      }
    return changed;
  };
  EXPECT_GT(changedIn(plain, shown, fpsRect), 8000);

  // Press on the title bar, move, release: the window follows the mouse.
  const auto mouse = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEMOTION, 450, 30);
  mouse(SDL_MOUSEBUTTONDOWN, 450, 30);
  frameImage();
  mouse(SDL_MOUSEMOTION, 350, 130);
  frameImage();
  mouse(SDL_MOUSEBUTTONUP, 350, 130);
  frameImage();
  EXPECT_EQ(fpsRect.position(), Vec2(300, 120));
  frameImage();
  const RgbaImage moved = frameImage();
  EXPECT_GT(changedIn(plain, moved, fpsRect), 8000);
}

TEST_F(WindowedSmokeTest, ScreenshotIsWrittenAsPngAndCanQuit) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ridcore-shot-" + std::to_string(getpid()) + ".png");
  runner_->setScreenshot({0.05, file.string(), true});
  EXPECT_TRUE(runner_->runFrame(world_, 0.02));  // game time not reached yet
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(runner_->runFrame(world_, 0.04));
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_TRUE(world_.application().quitRequested());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
