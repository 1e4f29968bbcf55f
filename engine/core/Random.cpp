/*
 * Draws uniform values from one engine, so for a given seed the order of calls decides the
 * results.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  // Closed interval: the top end is reachable.
  double u = dist(engine_) * (1.0 + 1e-9);
  // The stretched draw can pass 1 by about 1e-9.
  if (u > 1.0) u = 1.0;
  return static_cast<float>(min + (max - min) * u);
}

}  // namespace engine
