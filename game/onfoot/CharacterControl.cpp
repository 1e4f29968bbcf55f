/*
 * Turns mouse and axis input into walking, with the look split over two transforms: yaw goes to
 * the body and pitch to the child camera, so looking up or down does not tilt the walking
 * direction. Start fills the controller and camera handles, and Update skips the step of whichever
 * one is absent.
 */
#include "game/onfoot/CharacterControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/common/Tags.h"

namespace Ridcore {

namespace math = engine::math;

void CharacterControl::Start() {
  world().system<engine::Input>().setCursorLockState(engine::CursorLockMode::Locked);
  charController.reset(GetComponent<engine::CharacterController>());
  cam.reset(transform().Find(Tags::kWalkerCameraName));
}

void CharacterControl::OnDisable() {
  // If Start has not run, this component has not locked the cursor and leaves its state alone.
  if (hasStarted()) world().system<engine::Input>().setCursorLockState(engine::CursorLockMode::None);
}

void CharacterControl::Update() {
  const engine::Input& input = world().system<engine::Input>();
  const float mouseX = input.GetAxisRaw(engine::Input::kMouseX);
  const float mouseY = input.GetAxisRaw(engine::Input::kMouseY);
  xRotation -= mouseY;
  if (engine::Transform* view = cam.get()) {
    view->setLocalRotation(math::Euler(math::Clamp(xRotation, -kPitchLimit, kPitchLimit), 0, 0));
  }
  transform().Rotate(math::kUp, mouseX, engine::Space::Self);

  engine::Vec3 move = transform().right() * input.GetAxis("Horizontal") + transform().forward() * input.GetAxis("Vertical");
  // Full forward plus full right has length 1.41 and is cut to 1, while gentler input keeps its
  // smaller size.
  move = math::ClampMagnitude(move, 1);
  const float pace = input.GetKey(engine::KeyCode::LeftShift) ? speed * kShiftFactor : speed;
  if (engine::CharacterController* controller = charController.get()) controller->SimpleMove(move * pace);
}

}  // namespace Ridcore
