/*
 * Synthesizes mono clips from formulas, with no sound assets. The steady tones and the siren give
 * Render a function of time and choose a length holding whole cycles, so the end meets the start
 * when looped. Engine and Click fill their buffers directly because their noise depends on the
 * previous sample's state. That noise comes from a seeded generator, so equal arguments give equal
 * clips.
 */
#include "engine/audio/ProceduralClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::clips {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Frames that hold a whole number of `frequency` cycles, about `seconds` long.
size_t WholeCycles(double frequency, double seconds, int sampleRate) {
  // At least one cycle, and `frequency` must be positive. 100 Hz for 0.256 s rounds 25.6 cycles to
  // 26, which is 0.26 s or 12480 frames at 48000 Hz.
  const double cycles = std::max(1.0, std::round(frequency * seconds));
  return static_cast<size_t>(std::llround(cycles / frequency * sampleRate));
}

template <class Wave>
std::shared_ptr<AudioClip> Render(std::string name, size_t frames, int sampleRate, Wave wave) {
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<float>(wave(static_cast<double>(i) / sampleRate));
  }
  return std::make_shared<AudioClip>(std::move(name), 1, sampleRate, std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, float amplitude, int sampleRate) {
  const double f = std::max(1.0f, frequency);
  return Render(std::move(name), WholeCycles(f, seconds, sampleRate), sampleRate,
                [=](double t) { return amplitude * std::sin(kTwoPi * f * t); });
}

std::shared_ptr<AudioClip> EngineTone(std::string name, float firingFrequency, float seconds, float amplitude,
                                      int sampleRate) {
  const double f = std::max(1.0f, firingFrequency);
  constexpr int kHarmonics = 6;
  return Render(std::move(name), WholeCycles(f, seconds, sampleRate), sampleRate, [=](double t) {
    double v = 0;
    double norm = 0;
    for (int h = 1; h <= kHarmonics; ++h) {
      // Even harmonics get half the weight of odd ones: 1, 0.25, 0.333, 0.125 and so on. Dividing
      // by their sum keeps the result within the amplitude, and whole multiples of f all close at
      // the loop's seam.
      const double weight = (h % 2 == 1 ? 1.0 : 0.5) / h;
      v += weight * std::sin(kTwoPi * f * h * t);
      norm += weight;
    }
    return amplitude * v / norm;
  });
}

std::shared_ptr<AudioClip> Engine(const EngineVoice& voice) {
  const int rate = std::max(1, voice.sampleRate);
  const double start = std::max(1.0f, voice.startHz);
  const double end = std::max(1.0f, voice.endHz);
  const bool chopped = voice.chopHz > 0;
  const double chopPeriod = chopped ? 1.0 / voice.chopHz : 0.0;
  // The cap leaves at least a tenth of every period sounding.
  const double share = std::clamp(static_cast<double>(voice.chopShare), 0.0, 0.9);
  size_t frames = 0;
  if (chopped) {
    // Whole cut periods: every period ends silent, so the loop's seam falls in a cut.
    const double periods = std::max(1.0, std::round(voice.seconds / chopPeriod));
    frames = static_cast<size_t>(std::llround(periods * chopPeriod * rate));
  } else if (start == end) {
    // Steady revs can close the loop on a whole firing cycle; a glide, below, ends at another
    // pitch and simply takes the requested length.
    frames = WholeCycles(start, voice.seconds, rate);
  } else {
    frames = std::max<size_t>(1, static_cast<size_t>(std::llround(std::max(0.0f, voice.seconds) * rate)));
  }
  const double length = static_cast<double>(frames) / rate;

  constexpr double kThumpDecay = 0.0035;  // s: the pipe's ring after each firing
  constexpr double kBreathDecay = 0.006;  // s: the exhaust's hiss after each firing
  constexpr double kPopDecay = 0.005;
  constexpr double kFade = 0.002;                                   // s: edges of every cut
  const double noiseCut = 1.0 - std::exp(-kTwoPi * 1500.0 / rate);  // one-pole low pass at 1.5 kHz

  uint32_t state = voice.seed != 0 ? voice.seed : 1u;
  auto random01 = [&state] {
    // Arithmetic wraps modulo 2^32. The low bits of such a generator repeat quickly, so only the
    // top 24 are used, giving a value in [0, 1).
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  };

  std::vector<float> samples(frames);
  double phase = 0;  // firing cycles
  double sinceFiring = 0;
  double strength = 1;
  double hiss = 0;
  double peak = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Revs fall fast at first and settle toward the end.
    const double u = length > 0 ? t / length : 0;
    // Scaled to give exactly `start` at u = 0 and `end` at u = 1. From 200 to 100 Hz, the midpoint
    // is already down to about 118 Hz.
    const double frequency = end + (start - end) * (std::exp(-3.0 * u) - std::exp(-3.0)) / (1.0 - std::exp(-3.0));

    const double white = random01() * 2.0 - 1.0;
    hiss += (white - hiss) * noiseCut;
    const double cycle = phase - std::floor(phase);
    double v = strength * (0.3 * std::sin(kTwoPi * cycle) + 0.2 * std::sin(2.0 * kTwoPi * cycle) +
                           0.12 * std::sin(3.0 * kTwoPi * cycle));
    // Each firing restarts this decaying ring through sinceFiring; frame 0 counts as a firing too.
    v += 1.3 * strength * std::exp(-sinceFiring / kThumpDecay) * std::sin(kTwoPi * voice.resonanceHz * sinceFiring);
    // The 0.25 keeps some hiss between firings, under the burst that follows each one.
    v += voice.noise * strength * (0.25 + std::exp(-sinceFiring / kBreathDecay)) * hiss * 3.0;

    if (chopped) {
      const double into = std::fmod(t, chopPeriod);
      const double cutAt = chopPeriod * (1.0 - share);
      // Ramps in and out over kFade to avoid clicks: 1 ms after a period starts, or 1 ms before
      // the cut, the gate is 0.5. The pop is added after gating, or it would be muted.
      const double gate = into < cutAt ? std::clamp(std::min(into, cutAt - into) / kFade, 0.0, 1.0) : 0.0;
      v *= gate;
      // The unburnt charge pops in the pipe when the ignition is cut.
      if (into >= cutAt) v += 0.8 * std::exp(-(into - cutAt) / kPopDecay) * white;
    }
    samples[i] = static_cast<float>(v);
    peak = std::max(peak, std::fabs(v));

    // Accumulated rather than computed as frequency x t, since the frequency changes along the
    // clip.
    phase += frequency / rate;
    sinceFiring += 1.0 / rate;
    // The fraction drops only on passing a whole cycle: 0.995 + 0.01 leaves 0.005. This relies on
    // a step below one cycle per sample.
    if (phase - std::floor(phase) < cycle) {  // the next firing
      sinceFiring = 0;
      // Roughness 1 spreads strengths over 0.5 to 1.5, and 0 keeps them at 1. The random draw
      // happens either way, so roughness does not alter the noise sequence.
      strength = 1.0 + std::clamp(static_cast<double>(voice.roughness), 0.0, 1.0) * (random01() - 0.5);
    }
  }
  // The loudest sample lands on the requested amplitude, whatever the mix of parts above; an
  // all-zero buffer stays silent.
  const double scale = peak > 0 ? voice.amplitude / peak : 0.0;
  for (float& sample : samples) sample = static_cast<float>(sample * scale);
  return std::make_shared<AudioClip>(voice.name, 1, rate, std::move(samples));
}

std::shared_ptr<AudioClip> Siren(std::string name, float lowFrequency, float highFrequency, float cycleSeconds,
                                 int cycles, float amplitude, int sampleRate) {
  const double mid = 0.5 * (lowFrequency + highFrequency);
  const double depth = 0.5 * std::fabs(highFrequency - lowFrequency);
  // The phase gains mid x period per sweep: a period of whole mid cycles loops seamlessly.
  const double period = std::max(1.0, std::round(mid * std::max(0.01f, cycleSeconds))) / mid;
  const size_t frames = static_cast<size_t>(std::llround(period * std::max(1, cycles) * sampleRate));
  return Render(std::move(name), frames, sampleRate, [=](double t) {
    // Instantaneous frequency mid - depth * cos(2 pi t / period), integrated.
    const double phase = kTwoPi * (mid * t - depth * period / kTwoPi * std::sin(kTwoPi * t / period));
    return amplitude * std::sin(phase);
  });
}

std::shared_ptr<AudioClip> Click(std::string name, float seconds, float amplitude, int sampleRate) {
  const size_t frames = std::max<size_t>(1, static_cast<size_t>(seconds * static_cast<float>(sampleRate)));
  std::vector<float> samples(frames);
  uint32_t noise = 0x9e3779b9u;  // fixed seed: the same click every time
  // Sized to the clip so that any length fades to e^-5, under 1% of its start, by the end.
  const double decay = 5.0 / (static_cast<double>(frames) / sampleRate);
  for (size_t i = 0; i < frames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    const double t = static_cast<double>(i) / sampleRate;
    const double tone = std::sin(kTwoPi * 2500.0 * t);
    // The weights add up to 1, so noise and tone together stay within the amplitude.
    samples[i] = static_cast<float>(amplitude * std::exp(-decay * t) * (0.6 * white + 0.4 * tone));
  }
  return std::make_shared<AudioClip>(std::move(name), 1, sampleRate, std::move(samples));
}

}  // namespace engine::clips
