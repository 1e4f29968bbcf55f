/*
 * Synthesises the siren as mono samples, one tone after the other, and keeps one clip per World
 * that later callers share.
 */
#include "content/moto/SirenClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace Ridcore::SirenClip {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Odd harmonics and their weights.
constexpr int kHarmonics[] = {1, 3, 5, 7};
constexpr double kWeights[] = {1.0, 0.45, 0.22, 0.1};

struct Cache {
  std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace

std::shared_ptr<engine::AudioClip> TwoTone(std::string name, float highHz, float lowHz, float toneSeconds,
                                           float amplitude, int sampleRate) {
  const int rate = std::max(1, sampleRate);
  double weightSum = 0;
  for (double w : kWeights) weightSum += w;
  std::vector<float> samples;
  double phase = 0;  // cycles, carried across the change of tone
  for (const double f : {std::max(1.0, double{highHz}), std::max(1.0, double{lowHz})}) {
    // Whole cycles let the loop close: 960 Hz for 0.5 s gives 480 cycles, 22050 frames at 44100.
    // At least one cycle is kept, even for a zero length.
    const double cycles = std::max(1.0, std::round(f * toneSeconds));
    const auto frames = static_cast<size_t>(std::llround(cycles / f * rate));
    for (size_t i = 0; i < frames; ++i) {
      double v = 0;
      for (size_t h = 0; h < std::size(kHarmonics); ++h) v += kWeights[h] * std::sin(kTwoPi * phase * kHarmonics[h]);
      // Dividing by the sum of the weights (1.77) keeps the sample within `amplitude`, even if all
      // harmonics peak together.
      samples.push_back(static_cast<float>(amplitude * v / weightSum));
      phase += f / rate;
    }
    // The harmonics are whole multiples, so dropping whole cycles leaves the wave unchanged and
    // the phase small.
    phase -= std::floor(phase);
  }
  return std::make_shared<engine::AudioClip>(std::move(name), 1, rate, std::move(samples));
}

std::shared_ptr<engine::AudioClip> Shared(engine::World& world) {
  Cache& cache = world.statics<Cache>();
  if (!cache.clip) cache.clip = TwoTone("Sirene", kHighHz, kLowHz, kToneSeconds);
  return cache.clip;
}

}  // namespace Ridcore::SirenClip
