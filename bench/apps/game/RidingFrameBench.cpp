// The bike test scene (the bike, its rider and the riding HUD on the open
// ground): the CPU cost of turning the World into the renderer's draw
// lists, and a whole frame at 1280x720 in a window under Mesa's software
// renderer on a private Xvfb display (skipped when none can be started).
// The city of the riding scene: building it, a headless frame with eight
// bikes riding flat out along its streets, and a windowed frame at 1280x720
// under the software renderer from the chase camera.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "content/BikeHud.h"
#include "content/ChaseCamera.h"
#include "content/GameContent.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/QualitySettings.h"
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

// Times `world`'s frames in a 1280x720 window under Mesa's software
// renderer on a private Xvfb display, unpaced, after `warmUp` frames.
void TimeSoftwareFrames(benchmark::State& state, engine::World& world, int warmUp) {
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
  settings.paceFrames = false;
  engine::WindowedRunner runner(settings);
  for (int i = 0; i < warmUp; ++i) runner.runFrame(world, 1.0 / 60);
  for (auto _ : state) runner.runFrame(world, 1.0 / 60);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RidingFrameSoftwareGl(benchmark::State& state) {
  auto world = BikeTestWorld();
  TimeSoftwareFrames(state, *world, 5);  // GL resources uploaded
}
BENCHMARK(BM_RidingFrameSoftwareGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// A World with the game's content showing the city alone (no session).
std::unique_ptr<engine::World> CityWorld() {
  auto world = std::make_unique<engine::World>();
  Ridcore::RegisterGameContent(*world, Ridcore::ContentSettings{});
  world->scenes().registerScene(90, "CidadeBanco", [](engine::World& w) {
    Ridcore::City::Build(w);
    Ridcore::ChaseCamera::Build(w);
    Ridcore::BikeHud::Build(w);
  });
  world->scenes().LoadScene("CidadeBanco");
  world->step(1.0 / 60);
  return world;
}

// The game's content with one 1 km flat ground box and nothing else.
std::unique_ptr<engine::World> FlatWorld() {
  auto world = std::make_unique<engine::World>();
  Ridcore::RegisterGameContent(*world, Ridcore::ContentSettings{});
  world->scenes().registerScene(91, "PlanoBanco", [](engine::World& w) {
    engine::GameObject& ground = w.CreateGameObject("Chao");
    ground.transform().setPosition({0, -2, 0});
    ground.AddComponent<engine::BoxCollider>().setSize({1000, 4, 1000});
  });
  world->scenes().LoadScene("PlanoBanco");
  world->step(1.0 / 60);
  return world;
}

// Where the eight bikes start: two abreast in each direction of the
// avenue and of the cross street, all on straight road.
std::vector<std::pair<engine::Vec3, float>> EightStarts() {
  using Ridcore::CityLayout;
  const float y = Ridcore::MotoTemplates::kWheelRadius;
  const float mid = CityLayout::StreetLine(2), back = CityLayout::StreetLine(1) + 20;
  std::vector<std::pair<engine::Vec3, float>> starts;
  for (const float lane : {1.5f, 4.5f}) {
    starts.push_back({{mid + lane, y, back}, 0});
    starts.push_back({{mid - lane, y, -back}, 180});
    starts.push_back({{back, y, mid - lane}, 90});
    starts.push_back({{-back, y, mid + lane}, 270});
  }
  return starts;
}

void BM_BuildRidingCity(benchmark::State& state) {
  for (auto _ : state) {
    engine::World world;
    Ridcore::City::Build(world);
    world.step(1.0 / 60);  // colliders join the physics world
    benchmark::DoNotOptimize(&world);
  }
}
BENCHMARK(BM_BuildRidingCity)->Unit(benchmark::kMillisecond);

// One iteration is one whole ride of 12 s of game time from standstill at
// the starts (the bikes reach the end of their street and stop there), so
// the figure does not depend on how many iterations run.
// Argument 1 rides the same starts on one flat ground box instead of the
// city, for the share of the frame that the city's colliders take.
void BM_CityHeadlessRideEightBikes(benchmark::State& state) {
  constexpr int kFrames = 12 * 60;
  auto world = state.range(0) == 0 ? CityWorld() : FlatWorld();
  engine::InputDriver keys(*world);
  keys.keyDown(engine::KeyCode::UpArrow);
  std::vector<engine::GameObject*> bikes;
  for (auto _ : state) {
    state.PauseTiming();
    for (engine::GameObject* bike : bikes) world->Destroy(*bike);
    bikes.clear();
    for (const auto& [at, heading] : EightStarts()) {
      bikes.push_back(world->Instantiate(Ridcore::MotoTemplates::kStreetBike, at, engine::math::Euler(0, heading, 0)));
    }
    world->step(1.0 / 60);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) world->step(1.0 / 60);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / 60.0,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CityHeadlessRideEightBikes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_CityFrameSoftwareGl(benchmark::State& state) {
  auto world = CityWorld();
  world->application().SetQualityLevel(static_cast<int>(state.range(0)));
  if (state.range(1) > 0) engine::QualitySettings::of(*world).levels[0].shadowMapSize = static_cast<int>(state.range(1));
  const auto start = EightStarts().front();
  world->Instantiate(Ridcore::MotoTemplates::kStreetBike, start.first, engine::math::Euler(0, start.second, 0));
  TimeSoftwareFrames(state, *world, 30);  // GL resources uploaded, camera behind the bike
}
// Arguments: the quality level (0 high with soft shadows, 2 low without)
// and, when not 0, the high level's shadow-map size in its place.
BENCHMARK(BM_CityFrameSoftwareGl)->Args({0, 0})->Args({0, 1024})->Args({2, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
