#pragma once
// Marks the object that holds a bike's tricks; it has no behaviour.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class TricksSystem : public engine::Behaviour {
 public:
  explicit TricksSystem(engine::GameObject& owner) : engine::Behaviour(owner) {}
};

}  // namespace Ridcore
