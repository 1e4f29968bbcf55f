#pragma once
// A push button: a left press released over it raises onClick, when interactable.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  explicit Button(GameObject& owner) : Selectable(owner) {}

  UiEvent<>& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace engine
