/*
 * Turns pointer events into a stored stick vector and a button flag, which VirtualInput reads by
 * name. A touch-down is passed on to OnDrag, so the stick deflects at once, before the finger
 * moves. Lifting the finger clears the vector, the flag and the pointer id and recentres the knob.
 * Start must run before readers can find the stick, because it makes the entries.
 */
#include "game/onfoot/VirtualAnalog.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

void VirtualAnalog::Start() {
  doubleClickTimer_ = 0;
  bg_.reset(GetComponent<engine::Image>());
  // The knob has to be the first child, as OnDrag and OnPointerUp look it up the same way.
  if (engine::Transform* knob = transform().GetChild(0)) joystick_.reset(knob->gameObject().GetComponent<engine::Image>());
  if (joystick_) releaseColor_ = joystick_->color();
  VirtualInput::AddAxis(world(), inputXAxis, *this);
  VirtualInput::AddAxis(world(), inputYAxis, *this);
  VirtualInput::AddAxis(world(), buttonName, *this);
  id_ = kIdle;
}

void VirtualAnalog::OnPointerDown(engine::PointerEventData& eventData) {
  const double now = world().time().time();
  // A zero timer means there was no earlier touch. With a delay of 0.4, touches at 5.0 and 5.3
  // press the button, while 5.0 and 5.5 do not.
  if (doubleClickTimer_ > 0 && now - doubleClickTimer_ < doubleClickDelay) {
    if (auto* knob = joystick_.get()) knob->setColor(pressColor);
    pressed_ = true;
    doubleClickTimer_ = 0;
  }
  doubleClickTimer_ = now;
  OnDrag(eventData);
}

void VirtualAnalog::OnDrag(engine::PointerEventData& eventData) {
  id_ = eventData.pointerId;
  auto* rect = GetComponent<engine::RectTransform>();
  engine::Vec2 local{0, 0};
  if (rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                               eventData.pressCamera, local)) {
    const engine::Vec2 size = rect->size();
    if (size.x > 0 && size.y > 0) {
      local /= size;
      // In a 200 by 200 rectangle the local point (-50, 50) becomes (-0.25, 0.25), then (0.5,
      // -0.5), and the knob moves about 33 units on each axis.
      stickPosition_ = {2 * local.x + 1, 2 * local.y - 1};
      if (glm::length(stickPosition_) > 1) stickPosition_ = glm::normalize(stickPosition_);
      if (engine::Transform* knob = transform().GetChild(0)) {
        if (auto* knobRect = knob->gameObject().GetComponent<engine::RectTransform>()) {
          knobRect->setAnchoredPosition({stickPosition_.x * size.x / 3, stickPosition_.y * size.y / 3});
        }
      }
    }
  }
  // Applied after the knob is placed, so sensitivity changes the reported value but not the knob's
  // travel.
  stickPosition_ *= sensitivity;
}

void VirtualAnalog::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (auto* knob = joystick_.get()) knob->setColor(releaseColor_);
  pressed_ = false;
  stickPosition_ = {0, 0};
  if (engine::Transform* knob = transform().GetChild(0)) {
    if (auto* knobRect = knob->gameObject().GetComponent<engine::RectTransform>()) knobRect->setAnchoredPosition({0, 0});
  }
  id_ = kIdle;
}

float VirtualAnalog::axisValue(const std::string& name) const {
  if (name == inputXAxis) return invertX ? -stickPosition_.x : stickPosition_.x;
  if (name == inputYAxis) return invertY ? -stickPosition_.y : stickPosition_.y;
  return 0;
}

float VirtualAnalog::GetAxis(const std::string& name) const {
  // The dead zone tests the length of the whole vector: with dead at 0.02, (0.01, 0.5) still
  // reports x as 0.01.
  if (glm::length(stickPosition_) <= dead) return 0;
  return axisValue(name);
}

float VirtualAnalog::GetAxisRaw(const std::string& name) const {
  if (name == inputXAxis || name == inputYAxis) return GetRaw(axisValue(name));
  if (name == buttonName) return pressed_ ? 1.0f : 0.0f;
  return 0;
}

}  // namespace Ridcore
