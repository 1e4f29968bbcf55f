#pragma once
// A two-thumb touch walker on a full-screen UI area: the left half of the
// screen is a floating movement stick, the right half a floating look pad.
// It drives `player` (a character controller with a child "Camera").
//
// A finger going down in a free half places that half's pad (its background,
// the child "AnalogLeft" or "LookDirection") under the finger; each half
// takes one finger at a time. Dragging sets the pad's value from the
// finger's place on the background: -1..1 across it for a centred
// background, normalised when longer than 1, the knob (the background's
// first child) a third of the size out per unit. Events are routed by the
// screen half the finger is in now, as the pads were designed: a movement
// finger that slides into the right half steers the look pad from then on.
// A finger whose touch-down was refused (its half was taken) is ignored
// until it lifts: its drags never disturb the pad the other finger holds.
//
// The look is relative to the angles at the look finger's touch-down: the
// camera pitches by -60 x the pad's vertical value, the character yaws by
// 180 x its horizontal value. Lifting the look finger keeps the view;
// lifting in the left half stops the walk and recentres the knob. The
// character walks along its forward and right axes at `speed` (input
// shortened to length 1), twice as fast while left Shift is held.
//
// The area is expected to cover the screen with its pivot at its centre on
// a canvas without scaling, so that points on it are screen pixels.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class CharacterController;
class Image;
class RectTransform;
}  // namespace engine

namespace Ridcore {

class MobileControl : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler,
                      public engine::IInitializePotentialDragHandler {
 public:
  static constexpr const char* kAnalogLeft = "AnalogLeft";
  static constexpr const char* kLookDirection = "LookDirection";
  static constexpr float kYawPerUnit = 180;
  static constexpr float kPitchPerUnit = 60;
  static constexpr float kShiftFactor = 2;
  static constexpr int kFrameRate = 60;

  explicit MobileControl(engine::GameObject& owner) : engine::Behaviour(owner) {}

  bool toqueAnalogic = false;
  bool toqueLook = false;
  engine::Handle<engine::GameObject> analogLeft;
  engine::Handle<engine::GameObject> lookDirection;
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::GameObject> camLook;
  engine::Handle<engine::Image> imgAnalog;
  engine::Handle<engine::Image> imgLook;
  engine::Handle<engine::Image> joystickImgAnalog;
  engine::Handle<engine::Image> joystickImgLook;
  engine::Vec3 inputVectorAnalogic{0, 0, 0};  // x sideways, z forwards
  engine::Vec3 inputVectorLook{0, 0, 0};      // x yaw, z pitch
  float speed = 10;                           // m/s
  engine::Handle<engine::RectTransform> rectTransform;
  engine::Vec2 xyBase{0, 0};  // camera pitch and character yaw at the last look touch-down
  engine::Handle<engine::CharacterController> charController;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool inRightHalf(engine::Vec2 screenPoint) const;
  // The camera's local pitch and the character's local yaw, each 0..360.
  engine::Vec2 currentAngles() const;
  // Reads a pad's value from the finger; false when the point is not on its plane.
  bool readPad(engine::Image* background, engine::Image* knob, engine::Vec2 screenPoint, engine::Vec3& value) const;
  bool accepted(int pointerId) const;

  // The fingers whose touch-down took a pad, until they lift.
  std::vector<int> fingers_;
};

}  // namespace Ridcore
