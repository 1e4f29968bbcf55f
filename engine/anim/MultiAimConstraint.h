#pragma once
// Turns an object so one of its local axes points at the weighted mean of
// its sources, by the shortest turn from where the axis points now. Source
// weights are normalized by their sum; a sum below 1 also scales the effect.

#include <vector>

#include "engine/anim/RigConstraint.h"

namespace engine {

class MultiAimConstraint : public RigConstraint {
 public:
  struct Data {
    Handle<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    Vec3 aimAxis{0, 0, 1};  // in the object's local axes
  };

  explicit MultiAimConstraint(GameObject& owner) : RigConstraint(owner) {}

  Data data;

 protected:
  void collectDriven(std::vector<Transform*>& out) const override;
  void solve(float weight) override;
};

}  // namespace engine
