// CPU cost of turning the rendering model into the frame's draw list: a
// camera, the sun and N boxes sharing a mesh and a handful of materials.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/SceneDrawListBuilder.h"

using namespace engine;

namespace {

void BM_SceneDrawList(benchmark::State& state) {
  World world;
  // Matches the frame size set in the loop below; change the two together.
  InputDriver(world).setScreenSize(1280, 720);
  GameObject& camera = world.CreateGameObject("Camera");
  camera.transform().setPosition({0, 20, -60});
  camera.transform().LookAt({0, 0, 0});
  camera.AddComponent<Camera>();
  world.CreateGameObject("Sun").AddComponent<Light>().shadows = LightShadows::Soft;

  const auto mesh = primitives::Box();
  std::vector<std::shared_ptr<Material>> materials;
  for (int m = 0; m < 8; ++m) {
    materials.push_back(std::make_shared<Material>("M"));
    // Red rises in steps of 0.125. Only the last of the eight materials has alpha below 1, so
    // every eighth box is half transparent: 125 of 1000.
    materials.back()->setColor({m / 8.0f, 0.5f, 0.5f, m == 7 ? 0.5f : 1.0f});
  }
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    GameObject& box = world.CreateGameObject("Box");
    // Rows of 50 boxes, 2 units apart: box 120 is at x = -10, z = 4.
    box.transform().setPosition({static_cast<float>(i % 50) * 2 - 50, 0, static_cast<float>(i / 50) * 2});
    box.AddComponent<MeshFilter>(mesh);
    box.AddComponent<MeshRenderer>(materials[static_cast<size_t>(i) % materials.size()]);
  }
  // The only step the World takes. The loop then builds from an unchanging scene, so no update
  // cost is mixed in.
  world.step(0.0);

  SceneDrawListBuilder builder;
  FrameDrawList frame;
  for (auto _ : state) {
    // The size is set again after each clear, so that build() starts from the same input every
    // time.
    frame.clear();
    frame.width = 1280;
    frame.height = 720;
    builder.build(world, frame);
    benchmark::DoNotOptimize(frame.cameras.data());
  }
  // Items are boxes, so results for 100, 1000 and 5000 can be compared per box.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneDrawList)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
