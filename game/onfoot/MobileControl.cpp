/*
 * Turns touches into a walking direction and a view offset, then applies both once per frame.
 * OnPointerDown claims a pad and records the finger, OnDrag converts finger positions into the two
 * input vectors, and OnPointerUp releases the claim. Update reads only those vectors and xyBase,
 * so a still finger keeps walking or holding the view without new events.
 */
#include "game/onfoot/MobileControl.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/common/Tags.h"

namespace Ridcore {

namespace math = engine::math;
using engine::Vec2;
using engine::Vec3;

namespace {

engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

engine::Image* FirstChildImage(engine::GameObject* object) {
  if (!object) return nullptr;
  engine::Transform* child = object->transform().GetChild(0);
  return child ? child->gameObject().GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void MobileControl::Awake() {
  world().time().setTargetFrameRate(kFrameRate);
  if (engine::Transform* child = transform().Find(kAnalogLeft)) analogLeft.reset(&child->gameObject());
  if (engine::Transform* child = transform().Find(kLookDirection)) lookDirection.reset(&child->gameObject());
  if (engine::GameObject* walker = player.get()) {
    if (engine::Transform* view = walker->transform().Find(Tags::kWalkerCameraName)) camLook.reset(&view->gameObject());
    charController.reset(walker->GetComponent<engine::CharacterController>());
  }
  imgAnalog.reset(ImageOf(analogLeft.get()));
  imgLook.reset(ImageOf(lookDirection.get()));
  joystickImgAnalog.reset(FirstChildImage(analogLeft.get()));
  joystickImgLook.reset(FirstChildImage(lookDirection.get()));
  rectTransform.reset(GetComponent<engine::RectTransform>());
  // Needs camLook from above. Update writes the rotations even before a first touch, so without
  // this base the view would snap to zero angles.
  xyBase = currentAngles();
}

bool MobileControl::inRightHalf(Vec2 screenPoint) const {
  // The comparison is strict: on a screen 1080 wide the middle is 540, so x = 540 counts as left
  // and 541 as right.
  return screenPoint.x > static_cast<float>(world().system<engine::Input>().screen().width() / 2);
}

Vec2 MobileControl::currentAngles() const {
  const engine::GameObject* view = camLook.get();
  const engine::GameObject* walker = player.get();
  return {view ? view->transform().localEulerAngles().x : 0, walker ? walker->transform().localEulerAngles().y : 0};
}

void MobileControl::OnPointerDown(engine::PointerEventData& eventData) {
  const bool right = inRightHalf(eventData.position);
  if ((right && toqueLook) || (!right && toqueAnalogic)) return;
  const engine::RectTransform* area = rectTransform.get();
  Vec2 local{0, 0};
  if (!area || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                                 eventData.pressCamera, local)) {
    return;
  }
  const Vec3 scale = area->transform().localScale();
  // Moves the origin from the area's centre to its lower left corner. For a 1920 x 1080 area at
  // scale 1, local (480, 0) becomes (1440, 540), which is in the right half.
  const Vec2 point = (local + area->size() * 0.5f) * Vec2(scale.x, scale.y);

  engine::Image* pad = nullptr;
  // The half is chosen again from the converted point, which can differ from the raw position, so
  // the taken check is repeated too.
  if (inRightHalf(point)) {
    if (toqueLook) return;
    toqueLook = true;
    // This base already contains the previous drag's turn; the OnDrag below replaces the old look
    // value, which would otherwise be added twice.
    xyBase = currentAngles();
    pad = imgLook.get();
  } else {
    if (toqueAnalogic) return;
    toqueAnalogic = true;
    pad = imgAnalog.get();
  }
  // Must come before the OnDrag call, which ignores fingers not listed here.
  fingers_.push_back(eventData.pointerId);
  if (pad) pad->transform().setPosition({point.x, point.y, 0});
  // Gives the pad a value at touch-down, measured against its new place, without waiting for the
  // finger to move.
  OnDrag(eventData);
}

bool MobileControl::readPad(engine::Image* background, engine::Image* knob, Vec2 screenPoint, Vec3& value) const {
  if (!background) return false;
  auto* rect = background->GetComponent<engine::RectTransform>();
  Vec2 local{0, 0};
  if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, nullptr, local)) {
    return false;
  }
  const Vec2 size = rect->size();
  const Vec2 setting = rect->sizeDelta();
  // Guards the divisions below; a refused reading leaves the previous value in place.
  if (setting.x == 0 || setting.y == 0) return false;
  // For a centred 200 x 200 pad and local (50, 0), u = (50 - 100) / 200 = -0.25 and t = 100 / 200
  // = 0.5, which give a value of (0.5, 0, 0) and put the knob 33 units to the right.
  const float u = (local.x - size.x / 2) / setting.x;
  const float t = (local.y + size.y / 2) / setting.y;
  value = math::ClampMagnitude({2 * u + 1, 0, 2 * t - 1}, 1);
  if (knob) {
    if (auto* knobRect = knob->GetComponent<engine::RectTransform>()) {
      knobRect->setAnchoredPosition({value.x * setting.x / 3, value.z * setting.y / 3});
    }
  }
  return true;
}

bool MobileControl::accepted(int pointerId) const {
  return std::find(fingers_.begin(), fingers_.end(), pointerId) != fingers_.end();
}

void MobileControl::OnDrag(engine::PointerEventData& eventData) {
  if (!accepted(eventData.pointerId)) return;
  if (inRightHalf(eventData.position)) {
    readPad(imgLook.get(), joystickImgLook.get(), eventData.position, inputVectorLook);
  } else {
    readPad(imgAnalog.get(), joystickImgAnalog.get(), eventData.position, inputVectorAnalogic);
  }
}

void MobileControl::OnPointerUp(engine::PointerEventData& eventData) {
  if (!accepted(eventData.pointerId)) return;
  std::erase(fingers_, eventData.pointerId);
  if (inRightHalf(eventData.position)) {
    // inputVectorLook is left alone: Update keeps adding it to xyBase, so clearing it would swing
    // the view back to the touch-down angles.
    toqueLook = false;
    return;
  }
  toqueAnalogic = false;
  inputVectorAnalogic = {0, 0, 0};
  if (engine::Image* knob = joystickImgAnalog.get()) {
    if (auto* knobRect = knob->GetComponent<engine::RectTransform>()) knobRect->setAnchoredPosition({0, 0});
  }
}

void MobileControl::Update() {
  if (engine::GameObject* view = camLook.get()) {
    // With a base pitch of 10 and a pad value of 0.5 the pitch is 10 - 30 = -20 degrees.
    view->transform().setLocalRotation(math::Euler(xyBase.x - kPitchPerUnit * inputVectorLook.z, 0, 0));
  }
  engine::GameObject* walker = player.get();
  if (!walker) return;
  engine::Transform& body = walker->transform();
  // Set before the axes are read below, so the walk follows this frame's yaw.
  body.setRotation(math::Euler(0, inputVectorLook.x * kYawPerUnit + xyBase.y, 0));

  Vec3 move = body.forward() * inputVectorAnalogic.z + body.right() * inputVectorAnalogic.x;
  move = math::ClampMagnitude(move, 1);
  const bool shift = world().system<engine::Input>().GetKey(engine::KeyCode::LeftShift);
  if (engine::CharacterController* controller = charController.get()) {
    // The argument is a velocity, so no frame time enters: full deflection at the default speed
    // gives 10, or 20 with Shift.
    controller->SimpleMove(move * (shift ? speed * kShiftFactor : speed));
  }
}

}  // namespace Ridcore
