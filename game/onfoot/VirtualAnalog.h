#pragma once
// An on-screen analog stick on a UI image (the background), its knob the
// image of the first child. A drag maps the finger to the background's
// rectangle: with the local point (x, y) divided by the size, the offset is
// (2x + 1, 2y - 1), which spans -1..1 when the background's pivot is at its
// lower right corner; it is normalised when longer than 1, then scaled by
// `sensitivity`, and the knob moves by a third of the size per unit. The
// stick enters itself in VirtualInput under its X axis, Y axis and button
// names. Two touch-downs less than `doubleClickDelay` apart press its button
// until the finger lifts. `GetId` is the dragging pointer, -100 while untouched.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

namespace Ridcore {

class VirtualAnalog : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler,
                      public engine::IInitializePotentialDragHandler {
 public:
  static constexpr int kIdle = -100;

  explicit VirtualAnalog(engine::GameObject& owner) : Behaviour(owner) {}

  std::string inputXAxis;
  bool invertX = false;
  std::string inputYAxis;
  bool invertY = false;
  float dead = 0.02f;
  float sensitivity = 1;
  std::string buttonName;
  engine::Vec4 pressColor{1, 1, 1, 1};
  float doubleClickDelay = 0.4f;

  int GetId() const { return id_; }
  engine::Vec2 stickPosition() const { return stickPosition_; }
  bool pressed() const { return pressed_; }
  float GetAxis(const std::string& name) const;
  float GetAxisRaw(const std::string& name) const;
  bool GetButton(const std::string& name) const { return name == buttonName && pressed_; }
  static float GetRaw(float value) { return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f); }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 protected:
  void Start() override;

 private:
  // The signed axis value for a name, before the dead zone; 0 for other names.
  float axisValue(const std::string& name) const;

  engine::Handle<engine::Image> bg_;
  engine::Handle<engine::Image> joystick_;
  engine::Vec4 releaseColor_{1, 1, 1, 1};
  engine::Vec2 stickPosition_{0, 0};
  bool pressed_ = false;
  double doubleClickTimer_ = 0;
  int id_ = kIdle;
};

}  // namespace Ridcore
