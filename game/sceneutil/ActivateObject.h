#pragma once
// A button that toggles an object. A held flag decides the next state, not
// the object's own: the first press shows the object even when the scene
// already shows it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class ActivateObject : public engine::Behaviour {
 public:
  explicit ActivateObject(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> objectToActivate;
  engine::Handle<engine::Button> button;
  bool isObjectActive = false;

  void ToggleObjectActivation();

 protected:
  void Start() override;
};

}  // namespace Ridcore
