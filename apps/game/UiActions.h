#pragma once
// The menu steps of a drive script: what a player does on the loading and
// menu screens, played through the real input path (touches on the centre
// of an element's rectangle, typed text and keys).
//
//   1.0  wait shown Canvas/GDPR_Popup      # until the object is shown
//   1.0  tap Canvas/GDPR_Popup/Aceitar     # finger down and up on it
//   1.0  wait scene 1                      # until scene 1 (or a name) runs
//   9.0  wait gone PlacaDeNome             # until no such object is shown
//   1.5  type Canvas/Garagem/Nome Piloto Zé  # select, erase, type, Return
//
// A path is the name of an active object followed by the names of its
// descendants, separated by '/'. Each step holds back the later lines of the
// script until it is done: a tap takes two frames, typing a frame per erased
// character and two more, and a wait as long as its condition takes. A wait
// that is not met within `waitLimit` seconds of real time fails the script.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDriver.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore {

class UiActions {
 public:
  enum class Kind { Tap, Type, WaitScene, WaitShown, WaitGone };
  struct Action {
    Kind kind = Kind::Tap;
    std::string path;   // tap, type, wait shown, wait gone
    std::string text;   // type
    std::string scene;  // wait scene: a build index or a name
    int line = 0;
  };

  static bool IsUiVerb(std::string_view verb);
  // Parses a line's words after its time; adds the action and gives its
  // index, or false with the reason in `error`.
  bool parse(const std::vector<std::string>& words, int line, size_t& index, std::string& error);
  const std::vector<Action>& actions() const { return actions_; }

  // Begins action `index` (queues its first input for the next frame).
  void start(size_t index, engine::World& world);
  // Called once before every frame: advances the running action; true while
  // it still holds the script.
  bool busy(engine::World& world);
  bool running() const { return current_.has_value(); }
  // A step gave up (its object was missing or its wait timed out).
  bool failed() const { return failed_; }

  // The object at `path`, or null.
  static engine::GameObject* Find(engine::World& world, std::string_view path);

  double waitLimit = 60;

 private:
  struct Running {
    size_t index = 0;
    int frame = 0;
    double startedAt = 0;
    engine::Vec2 at{0, 0};
  };
  bool pressStarted(engine::World& world, const Action& action, Running& run);
  bool stepType(engine::World& world, const Action& action, Running& run);
  bool waitMet(engine::World& world, const Action& action);
  void fail(engine::World& world, const Action& action, const std::string& reason);

  static constexpr int kFinger = 30;
  std::vector<Action> actions_;
  std::optional<Running> current_;
  std::unique_ptr<engine::InputDriver> driver_;
  bool failed_ = false;
};

}  // namespace Ridcore
