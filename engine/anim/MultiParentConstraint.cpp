/*
 * Makes an object follow several sources as if it were a child of each, averaged by weight.
 * prepare() records the object's placement relative to each source, and solve() carries those
 * offsets along with the sources, so prepare() must run while the objects stand in their reference
 * pose.
 */
#include "engine/anim/MultiParentConstraint.h"

namespace engine {

void MultiParentConstraint::prepare() {
  offsets_.assign(data.sourceObjects.size(), Offset{});
  const Transform* object = data.constrainedObject.get();
  if (!object) return;
  for (size_t i = 0; i < data.sourceObjects.size(); ++i) {
    const Transform* source = data.sourceObjects[i].transform.get();
    if (!source) continue;
    const Quat inverse = math::Inverse(source->rotation());
    // Stored in the source's own axes, so the offset turns with the source.
    if (data.maintainPositionOffset) offsets_[i].position = math::Rotate(inverse, object->position() - source->position());
    if (data.maintainRotationOffset) offsets_[i].rotation = inverse * object->rotation();
  }
}

void MultiParentConstraint::collectDriven(std::vector<Transform*>& out) const {
  if (Transform* t = data.constrainedObject.get()) out.push_back(t);
}

void MultiParentConstraint::solve(float weight) {
  Transform* object = data.constrainedObject.get();
  if (!object) return;
  Vec3 position(0.0f);
  // An all-zero sum to add to, not a rotation; it is usable only after normalizing.
  Quat rotation(0, 0, 0, 0);
  float weightSum = 0;
  for (size_t i = 0; i < data.sourceObjects.size(); ++i) {
    const Transform* source = data.sourceObjects[i].transform.get();
    const float w = math::Clamp01(data.sourceObjects[i].weight);
    if (!source || w <= 0) continue;
    // A source added after prepare() has no recorded offset and uses the default.
    const Offset offset = i < offsets_.size() ? offsets_[i] : Offset{};
    const Quat sourceRotation = source->rotation();
    position += w * (source->position() + math::Rotate(sourceRotation, offset.position));
    Quat carried = sourceRotation * offset.rotation;
    // Average on one hemisphere so opposite signs of one rotation do not cancel.
    if (weightSum > 0 && math::Dot(rotation, carried) < 0) carried = -carried;
    rotation += w * carried;
    weightSum += w;
  }
  // With no usable source the object stays where it is.
  if (weightSum <= 0) return;
  position /= weightSum;
  rotation = math::Normalize(rotation);
  // Weights 0.25 and 0.25 average evenly but apply half the effect; 1 and 0.5 sum to 1.5 and are
  // capped at full effect.
  const float effect = weight * math::Clamp01(weightSum);
  object->SetPositionAndRotation(math::Lerp(object->position(), position, effect),
                                 math::Slerp(object->rotation(), rotation, effect));
}

}  // namespace engine
