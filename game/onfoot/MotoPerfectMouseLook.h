#pragma once
// Free look on the chase camera's object: the pointer axes (a finger drag on
// the phone) turn the camera about the world vertical and pitch it about its
// own right axis. While it reports `movement` the chase camera stops turning
// toward the bike's heading. With `autoRotate` the look hands the camera back
// to the chase yaw as soon as the pointer rests, re-basing on the present view.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace Ridcore {

class MotoPerfectMouseLook : public engine::Behaviour {
 public:
  explicit MotoPerfectMouseLook(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Total range per axis in degrees; 360 or more means unlimited.
  engine::Vec2 clampInDegrees{360, 180};
  engine::Vec2 sensitivity{2, 2};
  // Each frame the smoothed delta moves 1/smoothing of the way to the new one.
  engine::Vec2 smoothing{3, 3};
  // Base orientation as (pitch, yaw) degrees, captured when the look starts.
  engine::Vec2 targetDirection{0, 0};
  engine::Vec2 targetCharacterDirection{0, 0};
  // True while the look drives the camera; read by the chase camera.
  bool movement = false;
  bool autoRotate = false;

  // Accumulated look offset in degrees: x about the up axis, y pitch.
  engine::Vec2 mouseAbsolute() const { return mouseAbsolute_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void captureBase();

  engine::Vec2 mouseAbsolute_{0, 0};
  engine::Vec2 smoothMouse_{0, 0};
};

}  // namespace Ridcore
