#pragma once
// Draws the other riders' name plates in the 3D view: the plate's label (its
// first child, whose UI text the bike keeps at the rider's name) gets a
// world-space text that shows the same name, readable from afar.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class NamePlateLabels : public engine::Behaviour {
 public:
  explicit NamePlateLabels(engine::GameObject& owner) : engine::Behaviour(owner) {}

 protected:
  void LateUpdate() override;
};

}  // namespace Ridcore
