#pragma once
// A first-person walker for keyboard and mouse, on the walking character.
//
// When it starts it locks the cursor and takes its own character
// controller and its child "Camera". Every frame the raw mouse movement
// turns the body about its up axis ("Mouse X", degrees) and pitches the
// camera: "Mouse Y" accumulates into `xRotation` without a limit and the
// camera shows it clamped to -70..70, so input beyond the limit has to come
// back before the view moves again. The movement axes walk along the body's
// right and forward axes at `speed` (input longer than 1 is shortened to 1),
// 1.4 times faster while left Shift is held. The cursor is let go when the
// walker is switched off.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {
class CharacterController;
}

namespace Ridcore {

class CharacterControl : public engine::Behaviour {
 public:
  static constexpr float kPitchLimit = 70;
  static constexpr float kShiftFactor = 1.4f;

  explicit CharacterControl(engine::GameObject& owner) : engine::Behaviour(owner) {}

  float speed = 6;  // m/s
  // Accumulated camera pitch input, degrees, not limited.
  float xRotation = 0;
  engine::Handle<engine::Transform> cam;
  engine::Handle<engine::CharacterController> charController;

 protected:
  void Start() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace Ridcore
