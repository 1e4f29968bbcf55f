// Cost of mixing a frame of sound: eight bikes' engine sources, 3D around
// one listener, rendered as one 60 Hz frame of 48 kHz stereo (800 frames).
// Argument: how many of each bike's four sources play (1 is the usual ride:
// one engine sound at a time; 4 is every source at once).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr int kBikes = 8;
constexpr size_t kFrameSamples = 48000 / 60;

void BM_MixEightBikes(benchmark::State& state) {
  World world;
  AudioSystem& audio = world.system<AudioSystem>();
  audio.setAutoRender(false);
  world.CreateGameObject("Ouvido").AddComponent<AudioListener>();
  const int playing = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (float hz : {42.0f, 18.0f, 125.0f}) clips.push_back(clips::Engine({.startHz = hz, .endHz = hz}));
  clips.push_back(clips::Engine({.startHz = 110, .endHz = 30, .seconds = 1.6f}));
  for (int b = 0; b < kBikes; ++b) {
    GameObject& bike = world.CreateGameObject("Som");
    bike.transform().setPosition({static_cast<float>(b * 7 - 20), 0.5f, static_cast<float>(b * 5)});
    for (int s = 0; s < 4; ++s) {
      auto& source = bike.AddComponent<AudioSource>();
      source.playOnAwake = false;
      source.clip = clips[static_cast<size_t>(s)];
      source.loop = true;
      source.setSpatialBlend(1);
      source.minDistance = 8;
      source.maxDistance = 250;
      source.setPitch(1.0f + 0.2f * static_cast<float>(b));
      if (s < playing) source.Play();
    }
  }
  std::vector<float> out(kFrameSamples * 2);
  for (auto _ : state) {
    audio.render(out.data(), kFrameSamples, 2);
    benchmark::DoNotOptimize(out.data());
  }
  // The time per iteration is the cost of one game frame's sound.
  state.counters["sources"] = kBikes * playing;
}
BENCHMARK(BM_MixEightBikes)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
