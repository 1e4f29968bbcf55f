/*
 * Start and OnEnable both lead to switchOn, which looks for a player if none is held and lets
 * startUp place the camera, hold the body and hide objects. OnDisable undoes the last two from
 * heldBody_ and deactivatedObjects_, so whatever startUp holds or hides has to be recorded there.
 * In between, Update flies the camera from the joysticks and the button flags.
 */
#include "game/onfoot/DronePrint.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Slider.h"
#include "game/common/HoldStill.h"
#include "game/common/LocalOwnership.h"

namespace Ridcore {

using engine::Vec3;

void DronePrint::Start() {
  if (engine::Slider* slider = fovSlider.get()) {
    slider->onValueChanged().AddListener(*this, [this](float value) { AdjustCameraFOV(value); });
    if (engine::Camera* camera = droneCamera.get()) slider->setValue(camera->fieldOfView);
  }
  switchOn();
}

void DronePrint::OnEnable() {
  // The first switch-on runs from Start, after the scene set every field.
  if (hasStarted()) switchOn();
}

void DronePrint::switchOn() {
  if (!player.get()) findPlayer();
  // Without a player nothing is held or hidden, yet Update can still fly the camera from where it
  // stands.
  if (engine::GameObject* found = player.get()) startUp(*found);
}

void DronePrint::findPlayer() {
  for (const std::string& tag : playerTags) {
    for (engine::GameObject* candidate : world().FindGameObjectsWithTag(tag)) {
      if (!simulatesHere(*candidate)) continue;
      player.reset(candidate);
      world().log().info("Player encontrado: " + candidate->name() + " com a tag: " + tag);
      return;
    }
  }
  world().log().warning("Nenhum player foi encontrado com as tags fornecidas.");
}

void DronePrint::startUp(engine::GameObject& found) {
  if (engine::Camera* camera = droneCamera.get()) {
    engine::Transform& view = camera->transform();
    view.setPosition(found.transform().position() + cameraOffset);
    view.LookAt(found.transform().position());
  }

  if (auto* body = found.GetComponent<engine::Rigidbody>()) {
    HoldStill::hold(*body, HoldStill::kDrone);
    // Remembering the body itself, not the player, means OnDisable releases the one that was held
    // even if `player` is reassigned meanwhile.
    heldBody_.reset(body);
    world().log().info("Rigidbody do player travado.");
  } else {
    world().log().warning("O player não possui um Rigidbody para ser travado.");
  }

  // The search returns active objects only, so one already hidden by other code is not recorded
  // and stays hidden at switch-off. A tag listed twice finds nothing new the second time.
  for (const std::string& tag : tagsToDisable) {
    for (engine::GameObject* object : world().FindGameObjectsWithTag(tag)) {
      object->SetActive(false);
      deactivatedObjects_.emplace_back(object);
      world().log().info("Objeto desativado: " + object->name());
    }
  }
}

void DronePrint::OnDisable() {
  for (const engine::Handle<engine::GameObject>& hidden : deactivatedObjects_) {
    engine::GameObject* object = hidden.get();
    if (!object) continue;
    object->SetActive(true);
    world().log().info("Objeto reativado: " + object->name());
  }
  deactivatedObjects_.clear();

  if (engine::Rigidbody* body = heldBody_.get()) {
    HoldStill::release(*body, HoldStill::kDrone);
    world().log().info("Rigidbody do player destravado.");
  }
  heldBody_.reset();
  // A button held during switch-off might not deliver its release here; a flag left set would make
  // the drone climb or sink at the next switch-on.
  isMovingUp_ = false;
  isMovingDown_ = false;
}

void DronePrint::AdjustCameraFOV(float fieldOfView) {
  if (engine::Camera* camera = droneCamera.get()) camera->fieldOfView = fieldOfView;
}

void DronePrint::Update() {
  engine::FloatingJoystick* move = movementJoystick.get();
  engine::FloatingJoystick* look = viewJoystick.get();
  engine::Camera* camera = droneCamera.get();
  if (!move || !look || !camera) {
    if (!loggedMissingParts_) world().log().warning("DronePrint: joysticks and drone camera are required");
    // The flag is not reset, so the warning appears once for the component's life, not once per
    // frame.
    loggedMissingParts_ = true;
    return;
  }
  const float dt = world().time().deltaTime();
  engine::Transform& view = camera->transform();

  view.Translate(Vec3(move->Horizontal(), 0, move->Vertical()) * (moveSpeed * dt), engine::Space::Self);

  view.Rotate(Vec3(-look->Vertical(), look->Horizontal(), 0) * (rotationSpeed * dt), engine::Space::Self);
  // Turning about the camera's own axes builds up roll when pitch and yaw mix, so roll is removed
  // after each turn to keep the horizon level.
  Vec3 euler = view.localEulerAngles();
  euler.z = 0;
  view.setLocalEulerAngles(euler);

  // Runs after the turn, so up means the new view's up axis. With both buttons held the two moves
  // cancel out.
  if (isMovingUp_) view.Translate({0, verticalSpeed * dt, 0}, engine::Space::Self);
  if (isMovingDown_) view.Translate({0, -verticalSpeed * dt, 0}, engine::Space::Self);
}

}  // namespace Ridcore
