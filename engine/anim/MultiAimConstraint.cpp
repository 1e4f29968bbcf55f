/*
 * Aims an object at the weighted mean of its sources, blending from its present rotation.
 */
#include "engine/anim/MultiAimConstraint.h"

namespace engine {

void MultiAimConstraint::collectDriven(std::vector<Transform*>& out) const {
  if (Transform* t = data.constrainedObject.get()) out.push_back(t);
}

void MultiAimConstraint::solve(float weight) {
  Transform* object = data.constrainedObject.get();
  Vec3 aimPoint;
  float weightSum = 0;
  if (!object || !WeightedMean(data.sourceObjects, aimPoint, weightSum)) return;
  const Vec3 toAim = aimPoint - object->position();
  const Vec3 axis = math::Normalized(data.aimAxis);
  // A target at the object's own position or a zero axis gives no direction to turn to.
  if (math::SqrMagnitude(toAim) < 1e-12f || axis == Vec3(0.0f)) return;
  const Quat current = object->rotation();
  const Quat aimed = math::FromToRotation(math::Rotate(current, axis), toAim) * current;
  // A rig weight of 0.5 and a source sum of 0.4 turn it 0.2 of the way.
  object->setRotation(math::Slerp(current, aimed, weight * math::Clamp01(weightSum)));
}

}  // namespace engine
