#pragma once
// Holds a list of UI objects for the scene; it does nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>

namespace Ridcore {

class AutoSwitch : public engine::Behaviour {
 public:
  explicit AutoSwitch(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::GameObject>> botoesUI;
};

}  // namespace Ridcore
