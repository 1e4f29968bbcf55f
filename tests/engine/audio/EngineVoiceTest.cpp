// The combustion engine's voice made in code, measured from its samples:
// its fundamental is the firing frequency and follows the source's pitch,
// it is rich in overtones and uneven from firing to firing (not a held
// tone), a glide falls from its start to its end note, and a cut voice is
// silenced at its cut rate.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundMeter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"

using namespace engine;
using soundtest::Pitch;
using soundtest::Rms;

namespace {

constexpr int kRate = 16000;

std::vector<float> Samples(const AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, clip.frames());
  return {clip.samples().begin() + static_cast<long>(from), clip.samples().begin() + static_cast<long>(to)};
}

// Share of the signal's power at `frequency` (a whole number of its cycles fit the samples).
double PowerShareAt(const std::vector<float>& x, double frequency, int rate) {
  double c = 0, s = 0, total = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double phase = 2 * M_PI * frequency * static_cast<double>(i) / rate;
    c += x[i] * std::cos(phase);
    s += x[i] * std::sin(phase);
    total += static_cast<double>(x[i]) * x[i];
  }
  const double n = static_cast<double>(x.size());
  return (2 * (c * c + s * s) / n) / total;
}

}  // namespace

TEST(EngineVoiceTest, TheFundamentalIsTheFiringFrequencyAndFollowsThePitch) {
  for (float hz : {18.0f, 42.0f, 125.0f}) {
    auto clip = clips::Engine({.startHz = hz, .endHz = hz, .seconds = 1, .sampleRate = kRate});
    EXPECT_NEAR(Pitch(Samples(*clip), kRate) / hz, 1, 0.04) << hz << " Hz";

    World world;
    AudioSystem& audio = world.system<AudioSystem>();
    audio.setAutoRender(false);
    audio.setSampleRate(kRate);
    auto& source = world.CreateGameObject("Motor").AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = true;
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
      if (hz * pitch > 200 || hz * pitch < 15) continue;
      source.setPitch(pitch);
      source.Play();
      std::vector<float> out(kRate / 2);
      audio.render(out.data(), out.size(), 1);
      EXPECT_NEAR(Pitch(out, kRate) / (hz * pitch), 1, 0.05)
          << hz << " Hz at pitch " << pitch << ": " << Pitch(out, kRate);
    }
  }
}

TEST(EngineVoiceTest, TheNoteIsRichInOvertonesAndUnevenFromFiringToFiring) {
  constexpr float kHz = 40;
  const size_t cycle = kRate / 40;  // 400 samples per firing
  auto rough = clips::Engine({.startHz = kHz, .endHz = kHz, .seconds = 1, .roughness = 0.5f, .sampleRate = kRate});
  auto even =
      clips::Engine({.startHz = kHz, .endHz = kHz, .seconds = 1, .roughness = 0, .noise = 0, .sampleRate = kRate});
  EXPECT_LT(PowerShareAt(Samples(*rough), kHz, kRate), 0.5) << "a sine would hold all its power at the fundamental";

  auto peaks = [cycle](const AudioClip& clip) {
    std::vector<float> out;
    for (size_t from = 0; from + cycle <= clip.frames(); from += cycle) {
      float peak = 0;
      for (size_t i = from; i < from + cycle; ++i) peak = std::max(peak, std::fabs(clip.samples()[i]));
      out.push_back(peak);
    }
    return out;
  };
  auto spread = [](const std::vector<float>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi / *lo;
  };
  EXPECT_GT(spread(peaks(*rough)), 1.25f) << "firings differ in strength";
  EXPECT_LT(spread(peaks(*even)), 1.02f) << "without roughness every firing is alike";
  EXPECT_NEAR(*std::max_element(rough->samples().begin(), rough->samples().end()), 0.5f, 0.05f)
      << "peak at the amplitude";
}

TEST(EngineVoiceTest, AGlideFallsFromItsStartNoteToItsEndNote) {
  auto glide = clips::Engine({.startHz = 110, .endHz = 30, .seconds = 1.6f, .sampleRate = kRate});
  ASSERT_NEAR(glide->length(), 1.6f, 0.01f);
  const size_t tenth = kRate / 5;
  const float first = Pitch(Samples(*glide, 0, tenth), kRate);
  const float middle = Pitch(Samples(*glide, glide->frames() / 2 - tenth / 2, glide->frames() / 2 + tenth / 2), kRate);
  const float last = Pitch(Samples(*glide, glide->frames() - tenth), kRate);
  EXPECT_GT(first, 90);
  EXPECT_LT(middle, first);
  EXPECT_LT(last, middle);
  EXPECT_NEAR(last, 30, 4);
}

TEST(EngineVoiceTest, ACutVoiceFallsSilentAtItsCutRateAndLoopsOnWholeCuts) {
  auto cut = clips::Engine({.startHz = 125,
                            .endHz = 125,
                            .seconds = 0.55f,
                            .noise = 0,
                            .chopHz = 11,
                            .chopShare = 0.35f,
                            .sampleRate = kRate});
  EXPECT_NEAR(cut->length() * 11, std::round(cut->length() * 11), 0.01) << "whole cut periods";
  const size_t period = static_cast<size_t>(std::lround(kRate / 11.0));
  // Within every period: sound for the first 65 %, then silence after the pop fades.
  const std::vector<float> x = Samples(*cut);
  for (size_t from = 0; from + period <= x.size(); from += period) {
    EXPECT_GT(Rms(x, from + period / 10, from + period / 2), 0.1f) << "firing, period " << from / period;
    EXPECT_LT(Rms(x, from + period * 8 / 10, from + period), 0.01f) << "cut, period " << from / period;
  }
}
