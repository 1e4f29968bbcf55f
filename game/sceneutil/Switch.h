#pragma once
// An on/off switch for scene controls: each call flips the held state and
// raises the handlers bound to turning on or off.
#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace Ridcore {

class Switch : public engine::Behaviour {
 public:
  explicit Switch(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::UiEvent<> OnEnable;
  engine::UiEvent<> OnDisable;
  bool state = false;

  void SwitchState() {
    const bool wasOn = state;
    state = !state;
    if (wasOn) {
      OnDisable.Invoke();
    } else {
      OnEnable.Invoke();
    }
  }
};

}  // namespace Ridcore
