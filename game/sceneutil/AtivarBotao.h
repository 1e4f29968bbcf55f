#pragma once
// Two buttons that show and hide one object; each reference may be missing,
// with a warning.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class AtivarBotao : public engine::Behaviour {
 public:
  explicit AtivarBotao(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> targetObject;
  engine::Handle<engine::Button> activateButton;
  engine::Handle<engine::Button> deactivateButton;

  void ActivateObject();
  void DeactivateObject();

 protected:
  void Start() override;

 private:
  void setTarget(bool shown);
};

}  // namespace Ridcore
