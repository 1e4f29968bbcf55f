/*
 * Turns one pointer's press, drags and release into a stick reading. A press claims the pointer
 * id, moves the background under the finger, shows it and runs the drag code at once; later drags
 * and the release count only for the claimed id. Horizontal, Vertical and Direction read the
 * stored result, which stays until the next drag or reset. Enabling the component and lifting the
 * claimed pointer share one reset.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Null when there is no first child or it has no RectTransform, so callers must accept null.
RectTransform* firstChildRect(const Transform& t) {
  Transform* child = t.GetChild(0);
  return child ? child->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

FloatingJoystick::FloatingJoystick(GameObject& owner) : Behaviour(owner), area_(RectTransform::Require(owner)) {}

FloatingJoystick& FloatingJoystick::Create(World& world, Transform& parent, float backgroundSize) {
  RectTransform& area = RectTransform::Create(world, "FloatingJoystick", &parent);
  area.setAnchors({0, 0}, {1, 1});
  area.setSizeDelta({0, 0});
  area.setAnchoredPosition({0, 0});
  // Alpha 0 keeps the area invisible, while the image is still a raycast target by default and so
  // catches presses.
  area.gameObject().AddComponent<Image>().setColor({1, 1, 1, 0});

  RectTransform& background = RectTransform::Create(world, "Background", &area.transform());
  background.setSizeDelta({backgroundSize, backgroundSize});
  background.gameObject().AddComponent<Image>();
  RectTransform& handle = RectTransform::Create(world, "Handle", &background.transform());
  handle.setSizeDelta({backgroundSize * 0.5f, backgroundSize * 0.5f});
  handle.setAnchoredPosition({0, 0});
  handle.gameObject().AddComponent<Image>();

  // Added last, because Awake looks for the background and handle as first children and they must
  // already exist.
  return area.gameObject().AddComponent<FloatingJoystick>();
}

RectTransform* FloatingJoystick::background() const { return background_.get(); }
RectTransform* FloatingJoystick::handle() const { return handle_.get(); }

void FloatingJoystick::Awake() {
  if (!background_.alive()) background_.reset(firstChildRect(transform()));
  // The handle is searched below the background, so the background has to be resolved first.
  if (!handle_.alive() && background_.alive()) handle_.reset(firstChildRect(background_->transform()));
}

void FloatingJoystick::OnEnable() { release(); }

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
  if (pointerId_ != kNoPointer && pointerId_ != eventData.pointerId) return;
  RectTransform* bg = background_.get();
  if (!bg) return;
  pointerId_ = eventData.pointerId;
  Vec3 under;
  if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*area_, eventData.position, eventData.pressCamera,
                                                               under)) {
    // When the point cannot be mapped, the background is shown where it last stood.
    bg->transform().setPosition(under);
  }
  bg->gameObject().SetActive(true);
  OnDrag(eventData);
}

void FloatingJoystick::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId != pointerId_) return;
  RectTransform* bg = background_.get();
  if (!bg) return;
  const Vec2 centre = RectTransformUtility::WorldToScreenPoint(eventData.pressCamera, bg->transform().position());
  const Vec2 localRadius = bg->rect().size() * 0.5f;
  // Pixels are divided by the scaled radius, while the handle moves in unscaled units. With a 200
  // unit background at scale 2, the radii are 100 units and 200 pixels; a finger 100 pixels right
  // reads 0.5 and puts the handle at 50 units for a range of 1.
  const Vec2 screenRadius = localRadius * Vec2(bg->transform().lossyScale());
  // Avoids dividing by zero; the previous reading stays.
  if (screenRadius.x <= 0 || screenRadius.y <= 0) return;
  Vec2 offset = (eventData.position - centre) / screenRadius;
  const float length = glm::length(offset);
  if (length <= settings_.deadZone) {
    offset = {0, 0};
  } else if (length > 1) {
    // Keeps the direction and limits the length to 1: (1.2, 1.6) has length 2 and becomes (0.6,
    // 0.8).
    offset /= length;
  }
  input_ = offset;
  if (RectTransform* knob = handle_.get()) knob->setAnchoredPosition(offset * localRadius * settings_.handleRange);
}

void FloatingJoystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId == pointerId_) release();
}

void FloatingJoystick::OnDisable() {
  // The background is hidden again by OnEnable; objects are not switched while being disabled.
  pointerId_ = kNoPointer;
  // Cleared here so that readers get 0 while the component is disabled.
  input_ = {0, 0};
}

void FloatingJoystick::release() {
  pointerId_ = kNoPointer;
  input_ = {0, 0};
  if (RectTransform* knob = handle_.get()) knob->setAnchoredPosition({0, 0});
  if (RectTransform* bg = background_.get()) bg->gameObject().SetActive(false);
}

}  // namespace engine
