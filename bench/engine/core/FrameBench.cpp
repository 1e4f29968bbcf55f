// Cost of the frame loop: an empty frame, and Update dispatch per behaviour.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

// The smallest useful Update body: one float addition, so the measured time is nearly all
// dispatch.
class Spinner : public Behaviour {
 public:
  using Behaviour::Behaviour;
  float angle = 0;

 protected:
  void Update() override { angle += 1.0f; }
};

void BM_EmptyFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithBehaviours(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateGameObject("S").AddComponent<Spinner>();
  // Stepped once outside the timed loop, so whatever the World does on its first frame with the
  // new objects is not counted.
  world.step(0.0);
  for (auto _ : state) world.step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
  // The rate divides updates by elapsed time and the inversion flips it to seconds per update:
  // 10000 updates in 50 us give 5e-9, or 5 ns.
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000);

}  // namespace
