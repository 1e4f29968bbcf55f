/*
 * Clamps constraint weights and averages source positions for constraints that need a common
 * point.
 */
#include "engine/anim/RigConstraint.h"

namespace engine {

void RigConstraint::setWeight(float weight) { weight_ = math::Clamp01(weight); }

bool RigConstraint::WeightedMean(const std::vector<WeightedTransform>& sources, Vec3& mean, float& weightSum) {
  mean = Vec3(0.0f);
  weightSum = 0;
  for (const WeightedTransform& source : sources) {
    const Transform* t = source.transform.get();
    const float w = math::Clamp01(source.weight);
    if (!t || w <= 0) continue;
    mean += t->position() * w;
    weightSum += w;
  }
  if (weightSum <= 0) return false;
  // Weights 0.5 and 0.25 at x = 0 and x = 3 give 0.75 / 0.75 = 1.
  mean /= weightSum;
  return true;
}

}  // namespace engine
