#pragma once
// Makes an object follow a weighted set of sources as if it were their
// child: each source carries the object by the offset it had when the rig
// was built (or by none without maintained offsets), and the object takes
// the weighted mean of those placements. Source weights are normalized by
// their sum; a sum below 1 also scales the constraint's effect.

#include <vector>

#include "engine/anim/RigConstraint.h"

namespace engine {

class MultiParentConstraint : public RigConstraint {
 public:
  struct Data {
    Handle<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    bool maintainPositionOffset = true;
    bool maintainRotationOffset = true;
  };

  explicit MultiParentConstraint(GameObject& owner) : RigConstraint(owner) {}

  Data data;

 protected:
  void prepare() override;
  void collectDriven(std::vector<Transform*>& out) const override;
  void solve(float weight) override;

 private:
  struct Offset {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
  };
  std::vector<Offset> offsets_;  // per source, in the source's frame
};

}  // namespace engine
