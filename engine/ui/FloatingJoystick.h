#pragma once
// An on-screen stick that appears where a finger goes down inside its area.
//
// The component sits on the area (which needs a raycast-target graphic to
// catch presses); its first child is the stick's background, hidden while
// untouched, and the background's first child is the handle. A press moves
// the background's centre under the finger and shows it; dragging gives
// outputs in -1..1 per axis: the finger's offset from that centre divided by
// the background's radius, normalised when longer than 1, and 0 while its
// length is at most the dead zone. The handle follows within `handleRange`
// radii. Release (or disabling the component) hides the background and
// returns the outputs and the handle to 0. One finger drives it at a time;
// other fingers pressing the area meanwhile are ignored.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;
class Transform;

struct JoystickSettings {
  float handleRange = 1;  // handle travel, in background radii
  float deadZone = 0;     // offset length (in radii) that still reads 0
};

class FloatingJoystick : public Behaviour,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler {
 public:
  explicit FloatingJoystick(GameObject& owner);
  // A joystick filling `parent` (transparent area), with a round background
  // of `backgroundSize` units across and a handle half that size.
  static FloatingJoystick& Create(World& world, Transform& parent, float backgroundSize);

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vec2 Direction() const { return input_; }

  const JoystickSettings& settings() const { return settings_; }
  void setSettings(const JoystickSettings& settings) { settings_ = settings; }
  RectTransform* background() const;
  RectTransform* handle() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int kNoPointer = -1000;
  void release();

  JoystickSettings settings_;
  Handle<RectTransform> area_;
  Handle<RectTransform> background_;
  Handle<RectTransform> handle_;
  Vec2 input_{0, 0};
  int pointerId_ = kNoPointer;
};

}  // namespace engine
