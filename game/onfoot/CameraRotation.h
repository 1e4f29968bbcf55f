#pragma once
// An orbit camera around a target, turned by dragging a finger inside a
// touch panel. The component sits on the UI element that receives the
// presses; `camera` is the camera object it moves.
//
// A press on the element starts a drag, its release (or the touch ending)
// stops it. Late in every frame of a drag, the first touch on the screen is
// read: a touch that begins inside `touchPanel` sets the reference point; a
// move inside the panel turns the yaw by the horizontal pixel change times
// `xSpeed` x 0.02 and the pitch by minus the vertical change times
// `ySpeed` x 0.02, kept within -80..80 (dragging up makes the camera look
// up from lower down). Samples outside the panel change nothing, so the
// next move inside is measured from the last sample taken inside. The
// camera then eases toward the orbit rotation Euler(pitch, yaw, 0) and the
// place `distance` behind the target along it (factor 5 x frame time).
// While no press is held the camera does not move at all.
//
// The angles start from the camera's own yaw and pitch, the pitch read as a
// signed angle so a camera pitched up starts above -80, not at +80.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace Ridcore {

class CameraRotation : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float kPitchLimit = 80;
  static constexpr float kPixelScale = 0.02f;
  static constexpr float kEasing = 5;

  explicit CameraRotation(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Transform> target;
  float distance = 5;
  float xSpeed = 60;
  float ySpeed = 60;
  engine::Handle<engine::RectTransform> touchPanel;
  // The camera the orbit moves.
  engine::Handle<engine::Transform> camera;

  float yaw() const { return x_; }
  float pitch() const { return y_; }
  bool isTouching() const { return isTouching_; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // Applies the first touch's sample to the angles.
  void readTouch(const engine::RectTransform& panel);

  float x_ = 0;
  float y_ = 0;
  bool isTouching_ = false;
  engine::Vec2 previousTouchPos_{0, 0};
  bool loggedMissingPanel_ = false;
};

}  // namespace Ridcore
