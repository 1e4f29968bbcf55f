#pragma once
// Flips between the two cameras of the walking mode with a button: at start
// the first camera's object is shown and the second's hidden; each press
// flips both objects' own active flags.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class TrocarCameraAndar : public engine::Behaviour {
 public:
  explicit TrocarCameraAndar(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Camera> camera1;
  engine::Handle<engine::Camera> camera2;
  engine::Handle<engine::Button> toggleButton;

  // The button's click handler.
  void ToggleCameras();

 protected:
  void Start() override;
};

}  // namespace Ridcore
