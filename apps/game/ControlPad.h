#pragma once
// Presses the local bike's on-screen controls the way a finger would: each
// press is a touch injected through the input module at the centre of the
// control's rectangle on the screen, so it travels the real path (event
// system raycast, pointer down/up on the control). Each control has its own
// finger, so several can be held at once.
//
// It is the World's system (world.system<ControlPad>()): a finger that goes
// down on the joystick moves to its deflection a frame later, the way a real
// finger lands before it drags.

#include <map>
#include <optional>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
class World;
}  // namespace engine

namespace Ridcore {

class ControladorCelular;

class ControlPad : public engine::WorldSystem {
 public:
  // Jump to Shoulder are the on-foot HUD's buttons (on foot, the joystick is its
  // move stick); Sparks and Cut are the bike's spark and engine cut buttons.
  enum class Control {
    Throttle,
    SecondThrottle,
    Brake,
    Left,
    Right,
    Wheelie,
    Joystick,
    Jump,
    Sprint,
    Fly,
    Aim,
    Shoulder,
    Sparks,
    Cut
  };

  explicit ControlPad(engine::World& world);

  // Control by its script name: throttle, throttle2, brake, left, right, wheelie, joystick,
  // jump, sprint, fly, aim, shoulder, sparks, cut.
  static std::optional<Control> Parse(std::string_view name);
  static const char* Name(Control control);

  // Puts a finger on the control (moving it there if it is down elsewhere).
  // False, with nothing sent, when the local bike or the control is missing
  // or hidden.
  bool press(Control control);
  // Lifts the control's finger; false when it was not down.
  bool release(Control control);
  // Joystick: a finger goes down on the stick's area (once) and moves to the
  // deflection (-1..1 per axis, in background radii from where it went down).
  bool moveJoystick(engine::Vec2 deflection);

  // The control's rectangle on the screen, when it is shown.
  const engine::RectTransform* find(Control control) const;
  bool held(Control control) const { return fingers_.count(control) != 0; }

  // Before the input module: sends the joystick moves that wait for their frame.
  int order() const override { return engine::SystemOrder::kFeedsInput; }
  void onFrameStart() override;

 private:
  struct Finger {
    engine::Vec2 position{0, 0};
    engine::Vec2 origin{0, 0};  // the joystick's centre
    int framesToWait = 0;       // before `position` is sent as a move
    bool movePending = false;
  };
  ControladorCelular* controls() const;
  static int fingerId(Control control) { return 10 + static_cast<int>(control); }

  engine::World& world_;
  engine::InputDriver driver_;
  std::map<Control, Finger> fingers_;
};

}  // namespace Ridcore
