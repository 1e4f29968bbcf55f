/*
 * Flips a state on left clicks and keeps the check graphic's enabled flag in step with it.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::setGraphic(Graphic* check) {
  graphic_.reset(check);
  // set() touches the graphic only on a change, so a new one must take the current state here.
  if (check) check->setEnabled(isOn_);
}

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (Graphic* check = graphic_.get()) check->setEnabled(on);
  if (notify) onValueChanged_.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  setIsOn(!isOn_);
}

}  // namespace engine
