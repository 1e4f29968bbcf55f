/*
 * Computes mono sample buffers from formulas and wraps each in a shared AudioClip. The tone,
 * engine and siren builders first settle on a frame count, then pass a function of time in seconds
 * to a common sampling loop. Their loops join without a jump because that count covers whole
 * cycles. The click fills its own buffer, since its noise carries state from one sample to the
 * next.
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
  // The cycle count is rounded first and the length follows from it: 100 Hz for 0.024 s gives 2.4,
  // so 2 cycles, 0.02 s and 882 frames at 44100. At least one cycle is kept, however short the
  // request.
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
  // The 1 Hz floor also keeps WholeCycles from dividing by zero.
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
      // Weights run 1, 1/4, 1/3, 1/8, 1/5, 1/12. Dividing by their sum, about 1.99, keeps the peak
      // within `amplitude`. Each harmonic is a whole multiple of f, so a length that fits f fits
      // them all.
      const double weight = (h % 2 == 1 ? 1.0 : 0.5) / h;
      v += weight * std::sin(kTwoPi * f * h * t);
      norm += weight;
    }
    return amplitude * v / norm;
  });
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
  // The envelope falls to exp(-5), about 0.7%, by the end whatever the length, so the click fades
  // out instead of being cut off.
  const double decay = 5.0 / (static_cast<double>(frames) / sampleRate);
  for (size_t i = 0; i < frames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits become a value in [-1, 1). The 0.6 and 0.4 shares below add up to 1, which
    // bounds the result by `amplitude`.
    const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    const double t = static_cast<double>(i) / sampleRate;
    const double tone = std::sin(kTwoPi * 2500.0 * t);
    samples[i] = static_cast<float>(amplitude * std::exp(-decay * t) * (0.6 * white + 0.4 * tone));
  }
  return std::make_shared<AudioClip>(std::move(name), 1, sampleRate, std::move(samples));
}

}  // namespace engine::clips
