// The bike test scene (the bike, its rider and the riding HUD on the open
// ground): the CPU cost of turning the World into the renderer's draw
// lists, and a whole frame at 1280x720 in a window under Mesa's software
// renderer on a private Xvfb display (skipped when none can be started).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/GameContent.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/gl/CanvasDrawListBuilder.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/SceneDrawListBuilder.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/window/WindowedRunner.h"
#include "tests/engine/window/XvfbServer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A World with the game's content that has loaded the bike test scene and
// let the bike settle for a second.
std::unique_ptr<engine::World> BikeTestWorld() {
  auto world = std::make_unique<engine::World>();
  Ridcore::RegisterGameContent(*world, Ridcore::ContentSettings{});
  world->scenes().LoadScene(Ridcore::BikeTestScene::kName);
  for (int i = 0; i < 60; ++i) world->step(1.0 / 60);
  return world;
}

void BM_BuildRidingDrawLists(benchmark::State& state) {
  auto world = BikeTestWorld();
  engine::InputDriver driver(*world);
  driver.setScreenSize(kWidth, kHeight);
  world->step(1.0 / 60);
  const engine::FontAtlas font = engine::FontAtlas::fromFile(engine::FontAtlas::kDefaultFontPath);
  engine::SceneDrawListBuilder scene;
  engine::CanvasDrawListBuilder canvases(font);
  engine::CanvasUpdater& ui = world->system<engine::CanvasUpdater>();
  engine::FrameDrawList frame;
  for (auto _ : state) {
    frame.clear();
    frame.width = kWidth;
    frame.height = kHeight;
    scene.build(*world, frame);
    canvases.build(ui.CollectDrawCommands(), frame);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_BuildRidingDrawLists)->Unit(benchmark::kMicrosecond);

void BM_RidingFrameSoftwareGl(benchmark::State& state) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  engine::testing::XvfbServer xvfb("1280x720x24");
  if (!xvfb.available()) {
    state.SkipWithError(("no X server: " + xvfb.failure()).c_str());
    return;
  }
  engine::WindowedRunnerSettings settings;
  settings.window.width = kWidth;
  settings.window.height = kHeight;
  settings.window.vsync = false;
  settings.sound = false;
  engine::WindowedRunner runner(settings);
  auto world = BikeTestWorld();
  for (int i = 0; i < 5; ++i) runner.runFrame(*world, 1.0 / 60);  // GL resources uploaded
  for (auto _ : state) runner.runFrame(*world, 1.0 / 60);
}
BENCHMARK(BM_RidingFrameSoftwareGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
