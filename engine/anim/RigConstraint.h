#pragma once
// Base of the rigging constraints. A constraint sits on an object under a
// Rig and is solved by the RigBuilder that lists the rig, after the
// animators and before LateUpdate. Its effective weight is the rig's weight
// times its own; at weight 0 the animated pose stays, at 1 the solved pose
// replaces it, and in between each driven bone blends spherically.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

struct WeightedTransform {
  Handle<Transform> transform;
  float weight = 1;
};

class RigConstraint : public Behaviour {
 public:
  explicit RigConstraint(GameObject& owner) : Behaviour(owner) {}

  float weight() const { return weight_; }
  // Clamped to [0, 1].
  void setWeight(float weight);

 protected:
  friend class RigBuilder;
  // When the rig is built: captures what the solve keeps relative (offsets).
  virtual void prepare() {}
  // Appends every transform the solve writes.
  virtual void collectDriven(std::vector<Transform*>& out) const = 0;
  // Poses the driven transforms with the effective weight (0, 1].
  virtual void solve(float weight) = 0;

  // Weighted mean of the live sources' positions; false when their weights sum to 0.
  static bool WeightedMean(const std::vector<WeightedTransform>& sources, Vec3& mean, float& weightSum);

 private:
  float weight_ = 1;
};

}  // namespace engine
