#pragma once
// Bends a root-mid-tip chain (an arm or a leg) so the tip reaches a target.
// The mid joint bends in the plane the chain already lies in, turned toward
// the hint when one is given; a target out of reach straightens the chain
// toward it, a target too close folds it as far as the bone lengths allow.
// The tip takes the target's rotation by targetRotationWeight.

#include <vector>

#include "engine/anim/RigConstraint.h"

namespace engine {

class TwoBoneIKConstraint : public RigConstraint {
 public:
  struct Data {
    Handle<Transform> root;
    Handle<Transform> mid;
    Handle<Transform> tip;
    Handle<Transform> target;
    Handle<Transform> hint;  // optional
    float targetPositionWeight = 1;
    float targetRotationWeight = 1;
    float hintWeight = 1;
  };

  explicit TwoBoneIKConstraint(GameObject& owner) : RigConstraint(owner) {}

  Data data;

 protected:
  void collectDriven(std::vector<Transform*>& out) const override;
  void solve(float weight) override;
};

}  // namespace engine
