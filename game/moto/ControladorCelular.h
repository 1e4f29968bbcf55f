#pragma once
// The on-screen controls of the local bike, on the bike next to its
// controller. Every frame it turns the hold buttons and the floating joystick
// into the rider's controls, which it hands to the controller through its
// one input entry point (ControladorDaMoto::applyControls), in one of two
// schemes:
//  - joystick: the stick's horizontal deflection leans and steers, pulling it
//    down (below -0.5) asks for a wheelie; throttle and brake are buttons;
//  - buttons: left, right, throttle, second throttle, brake and wheelie.
// The scheme is stored in the preference "jm" (1 joystick, also when unset;
// 0 buttons) and applied at start; the options screen switches it with
// ChangeControllerMode on the local bike's controls.
//
// The brake, left and right buttons and the joystick are found in the scene
// (by the tags "Backward", "Left", "Right" and by type); the throttle,
// second throttle and wheelie buttons come from the bike template. A missing
// control is logged once and reads as released. The controls act only while
// their bike is the local peer's.

#include <bitset>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MobileButtonHandler.h"

namespace Ridcore {

class ControladorCelular : public engine::Behaviour {
 public:
  explicit ControladorCelular(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The bike controller on the same object.
  engine::Handle<Ridcore::ControladorDaMoto> ControladorDaMoto;
  // Throttle button (template).
  engine::Handle<MobileButtonHandler> forward;
  // Brake and reverse button (first active object tagged "Backward").
  engine::Handle<MobileButtonHandler> backward;
  // Steer-left and steer-right buttons (tags "Left" and "Right"; button scheme).
  engine::Handle<MobileButtonHandler> left;
  engine::Handle<MobileButtonHandler> right;
  // Wheelie button (template; button scheme).
  engine::Handle<MobileButtonHandler> wheelie;
  // Second throttle button (template); adds to the throttle in the button scheme.
  engine::Handle<MobileButtonHandler> wheelie1;
  // The floating joystick found in the scene.
  engine::Handle<engine::FloatingJoystick> joystick;
  // True: joystick scheme.
  bool isJoystick = true;

  // Switches the scheme (true = joystick): shows the joystick or the left,
  // right and wheelie buttons, and stores 1 or 0 under "jm".
  void ChangeControllerMode(bool mode);
  // The axis follower: moves `axis` by 2 * instruction * sensitivity per
  // second, or back toward 0 by gravity per second when instruction is 0;
  // returns the new value (also stored in `axis`).
  float MobileInput(int32_t instruction, float& axis, float sensitivity, float gravity);

 protected:
  void Start() override;
  void Update() override;

 private:
  enum Missing { kBackward, kLeft, kRight, kJoystick, kController, kMissingCount };

  // The next controls from the previous ones and what is pressed now.
  void updateJoystickScheme(float dt);
  void updateButtonScheme(const engine::Vec2& steerControls);
  // The pressed value of a button, 0 for a missing one (logged once).
  int32_t pressed(const engine::Handle<MobileButtonHandler>& button) const;
  MobileButtonHandler* findTagged(const char* tag, Missing kind);
  void logMissing(Missing kind, const char* what);

  std::bitset<kMissingCount> logged_;
  // The controls as smoothed so far (the axis followers continue from them).
  Ridcore::ControladorDaMoto::Controls controls_;
};

}  // namespace Ridcore
