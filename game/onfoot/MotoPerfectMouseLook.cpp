/*
 * Accumulates smoothed pointer movement into an offset and rebuilds the rotation from a fixed base
 * plus that offset, so rounding does not build up from frame to frame. When the pointer rests
 * under autoRotate, the present view becomes the new base.
 */
#include "game/onfoot/MotoPerfectMouseLook.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Ridcore {

namespace math = engine::math;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRestingDelta = 1e-10f;

float ClampToRange(float value, float range) {
  // The range is split around zero: 180 allows -90 to 90.
  return range < 360.0f ? math::Clamp(value, -range * 0.5f, range * 0.5f) : value;
}

}  // namespace

void MotoPerfectMouseLook::Start() { captureBase(); }

void MotoPerfectMouseLook::captureBase() {
  const Vec3 euler = transform().localEulerAngles();
  targetDirection = {euler.x, euler.y};
}

void MotoPerfectMouseLook::LateUpdate() {
  const engine::Quat base = math::Euler(targetDirection.x, targetDirection.y, 0);
  const auto& input = world().system<engine::Input>();
  const Vec2 raw{input.GetAxisRaw(engine::Input::kMouseX), input.GetAxisRaw(engine::Input::kMouseY)};
  const Vec2 delta = raw * sensitivity * smoothing;
  const Vec2 follow{math::Clamp01(1.0f / smoothing.x), math::Clamp01(1.0f / smoothing.y)};
  // With the defaults a single raw step of 1 gives a delta of 6; the first frame adds 2, and the
  // shrinking remainder brings the total toward 6.
  smoothMouse_ += (delta - smoothMouse_) * follow;
  mouseAbsolute_ += smoothMouse_;

  // Compares the squared length, so no square root is needed. Without autoRotate, movement stays
  // true even at rest.
  if (glm::dot(smoothMouse_, smoothMouse_) < kRestingDelta && autoRotate) {
    // The pointer rests: hand the yaw back to the chase camera from here.
    captureBase();
    // The new base already includes this offset; keeping it would apply the turn twice.
    mouseAbsolute_ = {0, 0};
    movement = false;
    return;
  }
  movement = true;
  mouseAbsolute_.x = ClampToRange(mouseAbsolute_.x, clampInDegrees.x);
  mouseAbsolute_.y = ClampToRange(mouseAbsolute_.y, clampInDegrees.y);

  const engine::Quat pitch = math::AngleAxis(-mouseAbsolute_.y, math::Rotate(base, math::kRight));
  transform().setLocalRotation(pitch * base);
  // A turn about the world vertical, expressed in the object's own frame.
  const Vec3 up = transform().InverseTransformDirection(math::kUp);
  transform().setLocalRotation(transform().localRotation() * math::AngleAxis(mouseAbsolute_.x, up));
}

}  // namespace Ridcore
