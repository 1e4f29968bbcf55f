#pragma once
// Two buttons that show and hide an object and swap themselves, so only the
// button of the next action is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class ToggleObjectAndButtons : public engine::Behaviour {
 public:
  explicit ToggleObjectAndButtons(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> targetObject;
  engine::Handle<engine::Button> activateButton;
  engine::Handle<engine::Button> deactivateButton;

  void ActivateObject();
  void DeactivateObject();

 protected:
  void Start() override;

 private:
  void apply(bool on);
};

}  // namespace Ridcore
