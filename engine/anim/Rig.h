#pragma once
// A set of constraints (on this object and its children) with one weight,
// listed as a layer of a RigBuilder.

#include "engine/core/Component.h"

namespace engine {

class Rig : public Component {
 public:
  explicit Rig(GameObject& owner) : Component(owner) {}

  float weight() const { return weight_; }
  // Clamped to [0, 1].
  void setWeight(float weight);

 private:
  float weight_ = 1;
};

}  // namespace engine
