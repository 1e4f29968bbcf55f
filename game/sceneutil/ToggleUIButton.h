#pragma once
// Shows a button while another object's own active flag is off. The button,
// when the scene does not set it, is found by tag, tried every 0.5 s of
// game time until found.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include <string>
#include "engine/ui/Button.h"

namespace Ridcore {

class ToggleUIButton : public engine::Behaviour {
 public:
  explicit ToggleUIButton(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr float kSearchInterval = 0.5f;

  std::string objectTag;
  engine::Handle<engine::Button> botaoUI;
  engine::Handle<engine::GameObject> outroObjeto;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine FindButton();
};

}  // namespace Ridcore
