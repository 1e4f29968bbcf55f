#pragma once
// A timed input script for the bike, replayed into the on-screen controls.
//
// One action per line, at a time in seconds of game time; '#' starts a
// comment. Times must not go backwards.
//
//   0.0  press throttle        # finger down on a control (throttle, throttle2,
//   4.0  release throttle      #   brake, left, right, wheelie, sparks, cut; on
//                              #   foot: jump, sprint, fly, aim, shoulder)
//   4.0  joystick -0.6 0       # finger on the stick, moved to this deflection
//   6.0  joystick release
//   6.0  scheme buttons        # switch the control scheme (joystick | buttons)
//   9.0  screenshot ride.png   # PNG of the next drawn frame (windowed only)
//   9.0  end                   # stop the game
//
// It also takes the menu steps of UiActions (tap, type, wait), which hold
// back the later lines until they are done; a step that fails ends the script.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/game/ControlPad.h"
#include "apps/game/UiActions.h"
#include "engine/math/Math.h"

namespace engine {
class Log;
}

namespace Ridcore {

class DriveScript {
 public:
  enum class Kind { Press, Release, Joystick, JoystickRelease, Scheme, Ui, Screenshot, End };
  struct Action {
    double time = 0;
    Kind kind = Kind::End;
    ControlPad::Control control = ControlPad::Control::Throttle;
    engine::Vec2 deflection{0, 0};
    bool joystickScheme = true;
    size_t ui = 0;     // index into uiActions()
    std::string file;  // screenshot
    int line = 0;
  };

  // Parses a script; on failure returns false with "line N: reason" in `error`.
  static bool Parse(std::string_view text, DriveScript& out, std::string& error);
  static bool Load(const std::string& path, DriveScript& out, std::string& error);

  const std::vector<Action>& actions() const { return actions_; }
  const UiActions& uiActions() const { return ui_; }

  // Applies every action due at `time` not applied yet; an action that finds
  // no control is logged as a warning. Returns false once `end` was applied.
  bool applyDue(double time, engine::World& world, ControlPad& pad);
  bool ended() const { return ended_; }
  // The file of a screenshot step applied since the last call, if any.
  std::optional<std::string> takeScreenshotRequest();

 private:
  std::vector<Action> actions_;
  UiActions ui_;
  size_t next_ = 0;
  bool ended_ = false;
  std::optional<std::string> screenshot_;
};

}  // namespace Ridcore
