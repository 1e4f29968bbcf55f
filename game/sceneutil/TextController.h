#pragma once
// Shows a slider's value in the text label on its own object, in the
// World's current culture.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace Ridcore {

class TextController : public engine::Behaviour {
 public:
  explicit TextController(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Slider> slider;

 protected:
  void Update() override;
};

}  // namespace Ridcore
