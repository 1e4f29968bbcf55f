#pragma once
// The World's seeded random source.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : engine_(seed) {}
  void seed(uint64_t seed) { engine_.seed(seed); }
  // Integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Float in [min, max].
  float Range(float min, float max);
  // Float in [0, 1].
  float value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
