#pragma once
// An empty component some scene objects carry; it does nothing.
#include "engine/core/Behaviour.h"

namespace Ridcore {

class NewBehaviourScript : public engine::Behaviour {
 public:
  explicit NewBehaviourScript(engine::GameObject& owner) : engine::Behaviour(owner) {}
};

}  // namespace Ridcore
