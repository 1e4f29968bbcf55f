/*
 * Pointer events gate the update while the angles come from polling the touch list. OnPointerDown
 * lets LateUpdate proceed, readTouch changes yaw and pitch, and LateUpdate then eases the camera
 * toward the resulting orbit. Start seeds the angles, so `camera` has to be set before it runs;
 * otherwise they begin at zero.
 */
#include "game/onfoot/CameraRotation.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Ridcore {

namespace math = engine::math;
using engine::Vec2;

void CameraRotation::Start() {
  engine::Transform* moved = camera.get();
  if (!moved) return;
  const engine::Vec3 angles = moved->eulerAngles();
  x_ = angles.y;
  // A pitch of -10 can be reported as 350; the signed form brings it back into the range the clamp
  // works in.
  y_ = math::SignedAngle180(angles.x);
  if (auto* body = moved->gameObject().GetComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
}

void CameraRotation::OnPointerDown(engine::PointerEventData& /*eventData*/) { isTouching_ = true; }

void CameraRotation::OnPointerUp(engine::PointerEventData& /*eventData*/) { isTouching_ = false; }

void CameraRotation::readTouch(const engine::RectTransform& panel) {
  const engine::Input& input = world().system<engine::Input>();
  if (input.touchCount() == 0) return;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Ended) {
    // This does not cancel the current frame: LateUpdate still makes its easing step and stops
    // from the next one.
    isTouching_ = false;
    return;
  }
  Vec2 local{0, 0};
  const bool inside = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, touch.position, nullptr,
                                                                                       local) &&
                      panel.rect().Contains(local);
  if (!inside) return;
  if (touch.phase == engine::TouchPhase::Began) {
    previousTouchPos_ = touch.position;
  } else if (touch.phase == engine::TouchPhase::Moved) {
    // At the default speeds one pixel is worth 1.2 degrees, so 10 pixels to the right add 12 to
    // the yaw.
    x_ += (touch.position.x - previousTouchPos_.x) * xSpeed * kPixelScale;
    // From pitch 75, dragging 10 pixels down asks for 87 and stores 80. The stored value itself is
    // limited, so dragging back takes effect at once.
    y_ = math::Clamp(y_ - (touch.position.y - previousTouchPos_.y) * ySpeed * kPixelScale, -kPitchLimit, kPitchLimit);
    previousTouchPos_ = touch.position;
  }
}

void CameraRotation::LateUpdate() {
  const engine::Transform* centre = target.get();
  engine::Transform* moved = camera.get();
  if (!centre || !moved || !isTouching_) return;
  const engine::RectTransform* panel = touchPanel.get();
  if (!panel) {
    if (!loggedMissingPanel_) world().log().warning("CameraRotation: a touch panel is required");
    loggedMissingPanel_ = true;
    return;
  }
  readTouch(*panel);

  const engine::Quat orbit = math::Euler(y_, x_, 0);
  const engine::Vec3 wanted = centre->position() + math::Rotate(orbit, {0, 0, -distance});
  const float t = math::Clamp01(kEasing * world().time().deltaTime());
  // Rotation and position share the same factor, so neither runs ahead of the other.
  moved->setRotation(math::Lerp(moved->rotation(), orbit, t));
  moved->setPosition(math::Lerp(moved->position(), wanted, t));
}

}  // namespace Ridcore
