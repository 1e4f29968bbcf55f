/*
 * Collects finger drags into one goal yaw during Update and moves the camera toward it in
 * LateUpdate, so input never writes the transform directly. The followed object is looked up by
 * tag at start and again in each Update that finds the handle empty. The goal yaw persists between
 * drags, so the easing carries on after the finger lifts.
 */
#include "game/onfoot/CameraPilotos.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"

namespace Ridcore {

namespace math = engine::math;
using engine::Vec3;

void CameraPilotos::Start() {
  FindPlayerByTags();
  // Starting from the camera's present yaw keeps it from swinging round before the first drag.
  wantedRotationAngle_ = transform().eulerAngles().y;
}

void CameraPilotos::FindPlayerByTags() {
  for (const std::string& tag : playerTags) {
    if (engine::GameObject* player = world().FindWithTag(tag)) {
      target.reset(&player->transform());
      world().log().info("Player found: " + player->name() + " with tag: " + tag);
      return;
    }
  }
  world().log().warning("Player with tags not found!");
}

void CameraPilotos::Update() {
  if (!target) FindPlayerByTags();
  HandleInputRotation();
}

void CameraPilotos::HandleInputRotation() {
  const auto& input = world().system<engine::Input>();
  if (input.touchCount() == 0) return;
  const engine::Touch& touch = input.GetTouch(0);
  // The panel test comes first: no phase of a touch outside the panel is seen.
  if (engine::RectTransform* panel = rotationPanel.get()) {
    if (!engine::RectTransformUtility::RectangleContainsScreenPoint(*panel, touch.position, mainCamera.get())) return;
  }
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      isRotating_ = true;
      lastTouchPosition_ = touch.position;
      break;
    case engine::TouchPhase::Moved:
      if (!isRotating_) break;
      // With rotationSpeed 0.2, a drag from x 100 to x 150 adds 10 degrees. The sum is not wrapped
      // at 360; LerpAngle copes by turning the short way.
      wantedRotationAngle_ += (touch.position.x - lastTouchPosition_.x) * rotationSpeed;
      lastTouchPosition_ = touch.position;
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      isRotating_ = false;
      break;
    case engine::TouchPhase::Stationary:
      break;
  }
}

void CameraPilotos::LateUpdate() { FollowAndRotateTarget(); }

void CameraPilotos::FollowAndRotateTarget() {
  engine::Transform* followed = target.get();
  if (!followed) return;
  engine::Transform& self = transform();
  const float dt = world().time().deltaTime();
  const Vec3 targetPosition = followed->position();
  const float currentHeight = math::Lerp(self.position().y, targetPosition.y + height, heightDamping * dt);
  const float currentRotationAngle =
      math::LerpAngle(self.eulerAngles().y, wantedRotationAngle_, math::Clamp01(rotationDamping * dt));
  // Only height and yaw are eased. The horizontal place is recomputed from the target each frame,
  // so the camera keeps its full distance however fast the target moves.
  const Vec3 f = math::Rotate(math::Euler(0, currentRotationAngle, 0), math::kForward);
  self.setPosition({targetPosition.x - f.x * distance, currentHeight, targetPosition.z - f.z * distance});
  // Must follow setPosition, because the look direction is taken from the new place. The next
  // frame's easing reads its starting yaw back from this rotation.
  self.LookAt(targetPosition, math::kUp);
}

}  // namespace Ridcore
