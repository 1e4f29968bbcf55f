#pragma once
// An on/off switch flipped by a click. Setting isOn raises onValueChanged
// only when the value changes. The optional check graphic is shown while on.

#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  explicit Toggle(GameObject& owner) : Selectable(owner) {}

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void SetIsOnWithoutNotify(bool on) { set(on, false); }
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

  void setGraphic(Graphic* check);

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void set(bool on, bool notify);

  bool isOn_ = false;
  Handle<Graphic> graphic_;
  UiEvent<bool> onValueChanged_;
};

}  // namespace engine
