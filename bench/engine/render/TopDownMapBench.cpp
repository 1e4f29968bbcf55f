/*
 * Measures TopDownMap::Render alone: the scene is built and stepped once before the timing loop,
 * so each iteration paints the same unchanged World with default settings. DoNotOptimize keeps the
 * compiler from dropping a result that nothing reads.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/render/TopDownMap.h"

namespace {

using namespace engine;

// The riding scene's map: a 500 m ground and a grid of 20 x 20 buildings,
// painted into the minimap's 512 x 512 picture.
void BM_RenderCityMap(benchmark::State& state) {
  World world;
  auto add = [&](const char* name, Vec3 at, Vec3 size) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().setPosition(at);
    go.AddComponent<MeshFilter>(primitives::Box(size));
    go.AddComponent<MeshRenderer>(std::make_shared<Material>(name));
  };
  add("Chao", {0, -0.5f, 0}, {500, 1, 500});
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      // Centres run from -237.5 to -237.5 + 25 * 19 = 237.5, so the outer walls reach 243.5,
      // inside the ground's edge at 250. A height of 6 rests the 12 m boxes on the ground's top at
      // y = 0.
      add("Predio", {-237.5f + 25.0f * static_cast<float>(i), 6, -237.5f + 25.0f * static_cast<float>(j)}, {12, 12, 12});
    }
  }
  world.step(1.0 / 60);
  TopDownMapSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(TopDownMap::Render(world, settings));
}
BENCHMARK(BM_RenderCityMap)->Unit(benchmark::kMillisecond);

}  // namespace
