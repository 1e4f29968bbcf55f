/*
 * Update adds stick and touch input to a yaw and a pitch, builds the rotation from them, then
 * derives the position from the followed transform and two offsets. The pivot offset turns with
 * yaw alone, the camera offset with yaw and pitch together. The setters write only target values,
 * and Update moves the smoothed copies towards them, so a new target shows as a glide. Start seeds
 * both sets from the settings, which leaves the first Update no offset gap to close.
 */
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

using engine::Vec3;
namespace math = engine::math;

namespace {

constexpr float kStep = 0.2f;        // offset shortening and cast radius
constexpr float kStickRate = 60.0f;  // degrees per second per unit of aiming speed

bool Shown(const engine::Handle<engine::Transform>& t) { return t && t->gameObject().activeInHierarchy(); }

// Colliders on child objects count as the owner's. A null owner matches nothing, so a caller with
// nothing to skip can pass nullptr.
bool BelongsTo(const engine::Transform& t, const engine::Transform* owner) {
  return owner && (&t == owner || t.IsChildOf(*owner));
}

}  // namespace

// Evaluated afresh on each call, so activating another candidate moves the camera over without any
// notice to this class.
engine::Transform* ThirdPersonOrbitCamBasicMobile::CurrentPlayer() const {
  if (Shown(player)) return player.get();
  if (Shown(player2)) return player2.get();
  if (Shown(player3)) return player3.get();
  return player.get();
}

void ThirdPersonOrbitCamBasicMobile::Start() {
  engine::Transform* target = CurrentPlayer();
  if (target) transform().setPosition(target->position() + settings.pivotOffset + settings.camOffset);
  transform().setRotation(math::kIdentity);
  smoothPivotOffset_ = settings.pivotOffset;
  smoothCamOffset_ = settings.camOffset;
  if (auto* camera = GetComponent<engine::Camera>()) defaultFOV_ = camera->fieldOfView;
  angleH_ = target ? target->eulerAngles().y : 0.0f;
  ResetTargetOffsets();
  // Must follow the read of the camera's field of view above, since it copies defaultFOV_ into the
  // target.
  ResetFOV();
  ResetMaxVerticalAngle();
  if (settings.camOffset.y > 0) {
    world().log().warning(
        "Vertical Cam Offset (Y) will be ignored during collisions!\nIt is recommended to set all vertical offset in "
        "Pivot Offset.");
  }
}

// The custom flag matters when an obstacle shortens the camera offset: Update then falls back to
// the settings pivot. The single-axis setters leave the flag as it is.
void ThirdPersonOrbitCamBasicMobile::SetTargetOffsets(const Vec3& pivot, const Vec3& cam) {
  targetPivotOffset_ = pivot;
  targetCamOffset_ = cam;
  isCustomOffset_ = true;
}

void ThirdPersonOrbitCamBasicMobile::ResetTargetOffsets() {
  targetPivotOffset_ = settings.pivotOffset;
  targetCamOffset_ = settings.camOffset;
  isCustomOffset_ = false;
}

float ThirdPersonOrbitCamBasicMobile::GetCurrentPivotMagnitude(const Vec3& pivot) const {
  return math::Magnitude(pivot - smoothPivotOffset_);
}

// The result indexes GetTouch for this frame and is not a finger id. Ids are compared as text
// because GetActiveAnalogs returns decimal strings.
int ThirdPersonOrbitCamBasicMobile::NonAnalogScreenMove() const {
  const std::vector<std::string> held = VirtualInput::GetActiveAnalogs(world());
  const engine::Input& input = world().system<engine::Input>();
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& touch = input.GetTouch(i);
    if (touch.phase != engine::TouchPhase::Moved) continue;
    if (std::find(held.begin(), held.end(), std::to_string(touch.fingerId)) != held.end()) continue;
    return i;
  }
  return -1;
}

bool ThirdPersonOrbitCamBasicMobile::clearCast(const Vec3& from, const Vec3& to, const engine::Transform* alsoSkip) {
  const Vec3 delta = to - from;
  const float distance = math::Magnitude(delta);
  // Coinciding points count as clear, which also avoids dividing by a near-zero distance for the
  // direction.
  if (distance <= 1e-5f) return true;
  engine::RaycastHit hit;
  // Triggers never block the view: they are left out of the cast.
  if (!engine::Physics(world()).SphereCast(from, kStep, delta / distance, hit, distance, engine::kDefaultRaycastLayers,
                                           engine::QueryTriggerInteraction::Ignore)) {
    return true;
  }
  const engine::Transform& hitObject = hit.collider->transform();
  return BelongsTo(hitObject, CurrentPlayer()) || BelongsTo(hitObject, alsoSkip);
}

bool ThirdPersonOrbitCamBasicMobile::ViewingPosCheck(const Vec3& p) {
  engine::Transform* target = CurrentPlayer();
  if (!target) return true;
  return clearCast(p, target->position() + settings.pivotOffset, nullptr);
}

bool ThirdPersonOrbitCamBasicMobile::ReverseViewingPosCheck(const Vec3& p) {
  engine::Transform* target = CurrentPlayer();
  if (!target) return true;
  return clearCast(target->position() + settings.pivotOffset, p, &transform());
}

void ThirdPersonOrbitCamBasicMobile::Update() {
  const float dt = world().time().deltaTime();
  // Full deflection at speed 6 gives 1 * 60 * 6 = 360 degrees per second.
  angleH_ += math::Clamp(VirtualInput::GetAxis(world(), settings.XAxis), -1.0f, 1.0f) * kStickRate *
             settings.horizontalAimingSpeed * dt;
  angleV_ += math::Clamp(VirtualInput::GetAxis(world(), settings.YAxis), -1.0f, 1.0f) * kStickRate *
             settings.verticalAimingSpeed * dt;
  const int finger = NonAnalogScreenMove();
  if (finger >= 0 && settings.camTouchscreen) {
    const engine::Vec2 moved = world().system<engine::Input>().GetTouch(finger).deltaPosition;
    // A touch delta is already this frame's movement, so it is not scaled by dt: 50 units at speed
    // 6 turn 30 degrees.
    angleH_ += settings.horizontalAimingSpeed * moved.x / 10;
    angleV_ += settings.verticalAimingSpeed * moved.y / 10;
  }
  angleV_ = math::Clamp(angleV_, settings.minVerticalAngle, targetMaxVerticalAngle_);

  const engine::Quat yaw = math::Euler(0, angleH_, 0);
  const engine::Quat aim = math::Euler(-angleV_, angleH_, 0);
  // Set before the target check below, so without a target the camera still turns and zooms but
  // keeps its position.
  transform().setRotation(aim);

  if (auto* camera = GetComponent<engine::Camera>()) {
    // Closes a share dt of the gap: from 60 towards 80 in a 0.02 s frame gives 60.4.
    camera->fieldOfView = math::Lerp(camera->fieldOfView, targetFOV, std::min(dt, 1.0f));
  }

  engine::Transform* target = CurrentPlayer();
  if (!target) return;
  const Vec3 base = target->position() + math::Rotate(yaw, targetPivotOffset_);
  Vec3 offset = targetCamOffset_;
  // An offset of length 3 is tried at 3.0, 2.8, 2.6 and so on. The search uses the target pivot,
  // not the smoothed one, so it tests where the camera is heading.
  while (math::Magnitude(offset) >= kStep) {
    if (DoubleViewingPosCheck(base + math::Rotate(aim, offset))) break;
    offset -= math::Normalized(offset) * kStep;
  }
  // With no clear position left, the short remainder becomes exactly zero and the camera closes in
  // on the pivot.
  if (math::Magnitude(offset) < kStep) offset = Vec3(0);

  const bool customCollision = isCustomOffset_ && math::SqrMagnitude(offset) < math::SqrMagnitude(targetCamOffset_);
  // At smooth 10 a 0.02 s frame closes 0.2 of the gap; the clamp prevents overshoot in frames
  // longer than 0.1 s.
  const float k = math::Clamp(settings.smooth * dt, 0.0f, 1.0f);
  smoothPivotOffset_ = math::Lerp(smoothPivotOffset_, customCollision ? settings.pivotOffset : targetPivotOffset_, k);
  smoothCamOffset_ = math::Lerp(smoothCamOffset_, customCollision ? Vec3(0) : offset, k);
  transform().setPosition(target->position() + math::Rotate(yaw, smoothPivotOffset_) + math::Rotate(aim, smoothCamOffset_));
}

}  // namespace Ridcore
