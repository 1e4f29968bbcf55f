#pragma once
// Hides an object while the pointer holds down the screen element that
// carries this component, and shows it again on release.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"

namespace Ridcore {

class ButtonController : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  explicit ButtonController(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> objectToToggle;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;
};

}  // namespace Ridcore
