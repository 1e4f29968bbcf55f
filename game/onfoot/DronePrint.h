#pragma once
// The photo drone: a camera the player flies freely with two on-screen
// joysticks (move and look) and two hold buttons (up and down). Enabling the
// component switches the drone on, disabling it switches it off.
//
// Switching on places the drone camera at the player + `cameraOffset` (world
// axes) looking at the player, holds the player's body still (HoldStill,
// reason kDrone) and hides every active object carrying one of
// `tagsToDisable`, remembering each. Switching off shows exactly the objects
// it hid that still exist, in hiding order, and lets the body go: releasing
// the drone's reason gives the body back the state it had before the first
// hold, and never frees a body another reason still holds.
//
// The player is the first active object with one of `playerTags` (tags in
// order) that this peer simulates: the local rider, never another peer's
// copy. It is searched when the drone first starts and again on a switch-on
// after the remembered player died (a respawned bike).
//
// Every frame the move joystick strafes and flies along the camera's view
// at `moveSpeed`, the view joystick pitches and yaws it at `rotationSpeed`
// (roll kept 0), and up/down move it along its own up axis at
// `verticalSpeed`. The FOV slider, when set, starts at the camera's field of
// view and sets it live. The component takes no picture itself.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Camera;
class FloatingJoystick;
class Rigidbody;
class Slider;
}  // namespace engine

namespace Ridcore {

class DronePrint : public engine::Behaviour {
 public:
  explicit DronePrint(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::FloatingJoystick> movementJoystick;
  engine::Handle<engine::FloatingJoystick> viewJoystick;
  // The up and down buttons; the scene binds their press and release to the
  // hold handlers below, nothing here reads them.
  engine::Handle<engine::Button> buttonUp;
  engine::Handle<engine::Button> buttonDown;
  engine::Handle<engine::Camera> droneCamera;
  float moveSpeed = 5;       // units per second at full deflection
  float verticalSpeed = 3;   // units per second while up or down is held
  float rotationSpeed = 70;  // degrees per second at full deflection
  std::vector<std::string> playerTags;
  engine::Handle<engine::GameObject> player;
  engine::Vec3 cameraOffset{0, 5, -10};
  std::vector<std::string> tagsToDisable;
  engine::Handle<engine::Slider> fovSlider;

  void StartMovingUp() { isMovingUp_ = true; }
  void StopMovingUp() { isMovingUp_ = false; }
  void StartMovingDown() { isMovingDown_ = true; }
  void StopMovingDown() { isMovingDown_ = false; }
  // The FOV slider's change handler: the drone camera's field of view, degrees.
  void AdjustCameraFOV(float fieldOfView);

  // The objects the drone hid, in the order hidden (empty while off).
  const std::vector<engine::Handle<engine::GameObject>>& deactivatedObjects() const { return deactivatedObjects_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Finds the player if none is remembered, then runs the start-up.
  void switchOn();
  void findPlayer();
  // Places the drone, holds the player still and hides the tagged objects.
  void startUp(engine::GameObject& found);

  std::vector<engine::Handle<engine::GameObject>> deactivatedObjects_;
  // The body this drone holds still, released on switch-off.
  engine::Handle<engine::Rigidbody> heldBody_;
  bool isMovingUp_ = false;
  bool isMovingDown_ = false;
  bool loggedMissingParts_ = false;
};

}  // namespace Ridcore
