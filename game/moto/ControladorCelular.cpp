#include "game/moto/ControladorCelular.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/RideMath.h"

namespace Ridcore {

namespace {

void ShowObject(const engine::Handle<MobileButtonHandler>& button, bool show) {
  if (button) button->gameObject().SetActive(show);
}

}  // namespace

void ControladorCelular::logMissing(Missing kind, const char* what) {
  if (logged_.test(kind)) return;
  logged_.set(kind);
  world().log().warning(std::string("Controles da moto '") + gameObject().name() + "': " + what);
}

MobileButtonHandler* ControladorCelular::findTagged(const char* tag, Missing kind) {
  engine::GameObject* object = world().FindWithTag(tag);
  MobileButtonHandler* button = object ? object->GetComponent<MobileButtonHandler>() : nullptr;
  if (!button) logMissing(kind, (std::string("botão com a tag \"") + tag + "\" não encontrado.").c_str());
  return button;
}

// The scheme is applied last because ChangeControllerMode shows or hides objects through the
// handles resolved above it; a handle still null at that point would be skipped.
void ControladorCelular::Start() {
  backward.reset(findTagged(Tags::kBackward, kBackward));
  left.reset(findTagged(Tags::kLeft, kLeft));
  right.reset(findTagged(Tags::kRight, kRight));
  ControladorDaMoto.reset(GetComponent<Ridcore::ControladorDaMoto>());
  if (!ControladorDaMoto) logMissing(kController, "ControladorDaMoto não encontrado no mesmo objeto.");
  joystick.reset(world().FindObjectOfType<engine::FloatingJoystick>());
  if (!joystick) logMissing(kJoystick, "joystick (FloatingJoystick) não encontrado na cena.");
  // Applied to these controls: they belong to the local bike, which is Owner.
  ChangeControllerMode(engine::Prefs(world()).GetInt(PrefKeys::kJoystickMode, 1) == 1);
}

// Also runs from Start, so an unset preference is written back as 1 on the first ride.
void ControladorCelular::ChangeControllerMode(bool mode) {
  isJoystick = mode;
  if (joystick) joystick->gameObject().SetActive(mode);
  ShowObject(left, !mode);
  ShowObject(right, !mode);
  ShowObject(wheelie, !mode);
  engine::Prefs(world()).SetInt(PrefKeys::kJoystickMode, mode ? 1 : 0);
}

// `axis` is both the previous value and the result, so the caller must pass the same variable
// every frame for the smoothing to build up.
float ControladorCelular::MobileInput(int32_t instruction, float& axis, float sensitivity, float gravity) {
  axis = RideMath::FollowAxis(instruction, axis, sensitivity, gravity, world().time().deltaTime());
  return axis;
}

int32_t ControladorCelular::pressed(const engine::Handle<MobileButtonHandler>& button) const {
  return button ? button->buttonPressed : 0;
}

void ControladorCelular::Update() {
  Ridcore::ControladorDaMoto* bike = ControladorDaMoto.get();
  if (!bike || !bike->isLocalBike()) return;
  if (isJoystick) {
    updateJoystickScheme(world().time().deltaTime());
  } else {
    updateButtonScheme(bike->steerControls);
  }
  bike->applyControls(controls_);
}

void ControladorCelular::updateJoystickScheme(float dt) {
  const int32_t throttle = pressed(forward) + pressed(backward);
  MobileInput(throttle, controls_.acceleration, 1, 1);
  controls_.rawAcceleration = 2.0f * static_cast<float>(throttle);
  const float h = joystick ? joystick->Horizontal() : 0.0f;
  const float v = joystick ? joystick->Vertical() : 0.0f;
  controls_.lean = RideMath::ApproachStick(controls_.lean, h, 2.5f, dt);
  controls_.steer = RideMath::ApproachStick(controls_.steer, h, 2.5f, dt);
  controls_.wheelie = v < -0.5f;
}

void ControladorCelular::updateButtonScheme(const engine::Vec2& steerControls) {
  const int32_t steer = pressed(left) + pressed(right);
  MobileInput(steer, controls_.steer, steerControls.x, steerControls.y);
  const int32_t throttle = pressed(forward) + pressed(wheelie1) + pressed(backward);
  MobileInput(throttle, controls_.acceleration, 1, 1);
  MobileInput(steer, controls_.lean, steerControls.x, steerControls.y);
  controls_.rawAcceleration = 2.0f * static_cast<float>(throttle);
  controls_.wheelie = pressed(wheelie) != 0;
}

}  // namespace Ridcore
