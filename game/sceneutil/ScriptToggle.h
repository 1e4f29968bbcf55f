#pragma once
// A button that flips a component's own enabled flag; the component starts
// disabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class ScriptToggle : public engine::Behaviour {
 public:
  explicit ScriptToggle(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Behaviour> targetScript;
  engine::Handle<engine::Button> toggleButton;

  void ToggleScript();

 protected:
  void Start() override;
};

}  // namespace Ridcore
