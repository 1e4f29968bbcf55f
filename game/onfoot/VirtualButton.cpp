/*
 * Pointer events set a held flag and the image colour, and Update turns changes of that flag into
 * edges, using frames_ as the count of updates that have seen the current press.
 */
#include "game/onfoot/VirtualButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

void VirtualButton::Start() {
  button_.reset(GetComponent<engine::Image>());
  if (button_) releaseColor_ = button_->color();
  VirtualInput::AddButton(world(), inputName, *this);
}

void VirtualButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (auto* image = button_.get()) image->setColor(pressColor);
  pressed_ = true;
}

void VirtualButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (auto* image = button_.get()) image->setColor(releaseColor_);
  pressed_ = false;
}

void VirtualButton::Update() {
  // Over three held updates pressedDown_ reads true, false, false while frames_ reaches 3. The
  // first update after release raises pressedUp_.
  if (pressed_) {
    if (pressedDown_) {
      pressedDown_ = false;
    } else if (frames_ == 0) {
      pressedDown_ = true;
    }
    ++frames_;
  } else {
    if (pressedUp_) {
      pressedUp_ = false;
    } else if (frames_ != 0) {
      pressedUp_ = true;
    }
    frames_ = 0;
    pressedDown_ = false;
  }
}

}  // namespace Ridcore
