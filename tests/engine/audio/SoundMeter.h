#pragma once
// Test support: measurements of rendered sound, as an ear would take them.
//
// Pitch() finds the fundamental of a stretch of mono samples from its
// autocorrelation: the shortest lag that repeats the signal (within 85 % of
// the best lag's match), so a note rich in harmonics reads as its
// fundamental, not as an overtone or a multiple of its period.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace soundtest {

inline float Rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, samples.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// Hz, or 0 for silence. `minHz`..`maxHz` bounds the search.
inline float Pitch(const std::vector<float>& samples, int rate, float minHz = 12, float maxHz = 400) {
  const size_t n = samples.size();
  double mean = 0;
  for (float v : samples) mean += v;
  mean /= static_cast<double>(std::max<size_t>(n, 1));
  std::vector<double> x(n);
  double energy = 0;
  for (size_t i = 0; i < n; ++i) {
    x[i] = samples[i] - mean;
    energy += x[i] * x[i];
  }
  if (n == 0 || energy / static_cast<double>(n) < 1e-7) return 0;
  const auto lo = static_cast<size_t>(rate / maxHz);
  const size_t hi = std::min(static_cast<size_t>(rate / minHz), n / 2);
  if (lo + 2 >= hi) return 0;
  std::vector<double> match(hi - lo);
  for (size_t lag = lo; lag < hi; ++lag) {
    double sum = 0;
    for (size_t i = 0; i + lag < n; ++i) sum += x[i] * x[i + lag];
    match[lag - lo] = sum / energy;
  }
  const double best = *std::max_element(match.begin(), match.end());
  for (size_t i = 1; i + 1 < match.size(); ++i) {
    if (match[i] >= 0.85 * best && match[i] >= match[i - 1] && match[i] >= match[i + 1]) {
      return static_cast<float>(rate) / static_cast<float>(lo + i);
    }
  }
  const auto at = static_cast<size_t>(std::max_element(match.begin(), match.end()) - match.begin());
  return static_cast<float>(rate) / static_cast<float>(lo + at);
}

// The left channel of interleaved stereo (or the samples themselves for mono).
inline std::vector<float> Channel(const std::vector<float>& interleaved, int channels, int channel = 0) {
  std::vector<float> out;
  out.reserve(interleaved.size() / static_cast<size_t>(channels));
  for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += static_cast<size_t>(channels))
    out.push_back(interleaved[i]);
  return out;
}

}  // namespace soundtest
