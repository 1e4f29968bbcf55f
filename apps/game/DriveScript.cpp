/*
 * Reads a timed script into a list of actions and replays it against the on-screen controls.
 * Parsing checks the whole text first, so a script with a bad line never starts to run. Replay
 * keeps an index to the next action: the game loop calls applyDue before a frame, which runs the
 * due actions in file order, then collects a screenshot request if one was left. Menu steps live
 * in a UiActions object that can hold the replay back over several frames.
 */
#include "apps/game/DriveScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace {

// The line is cut at the first '#', even inside a word, so a file name cannot contain one.
// Splitting on white space also drops the carriage return of a Windows line ending.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line.substr(0, line.find('#')))};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word has to be a number: "4.0s" fails because parsing stops at the 's'. from_chars
// accepts "inf" and "nan", hence the finite check.
bool Number(const std::string& text, double& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

bool DriveScript::Parse(std::string_view text, DriveScript& out, std::string& error) {
  DriveScript script;
  int lineNumber = 0;
  double lastTime = 0;
  size_t start = 0;
  while (start <= text.size()) {
    // Without a final newline find gives npos, which min turns into the text's length; start then
    // becomes size + 1 and the loop ends after this line.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    };
    Action a;
    a.line = lineNumber;
    if (!Number(w[0], a.time) || a.time < 0) return fail("a time in seconds comes first");
    if (a.time < lastTime) return fail("times must not go backwards");
    lastTime = a.time;
    if (w.size() < 2) return fail("an action follows the time");
    const std::string& verb = w[1];
    if (verb == "press" || verb == "release") {
      const auto control = w.size() == 3 ? ControlPad::Parse(w[2]) : std::nullopt;
      // The joystick is refused here because it has its own verb, which carries a deflection.
      if (!control || *control == ControlPad::Control::Joystick)
        return fail(
            verb +
            " needs one of throttle, throttle2, brake, left, right, wheelie, jump, sprint, fly, aim, shoulder, cut");
      a.kind = verb == "press" ? Kind::Press : Kind::Release;
      a.control = *control;
    } else if (verb == "joystick") {
      double h = 0, v = 0;
      if (w.size() == 3 && w[2] == "release") {
        a.kind = Kind::JoystickRelease;
      } else if (w.size() == 4 && Number(w[2], h) && Number(w[3], v) && std::abs(h) <= 1 && std::abs(v) <= 1) {
        a.kind = Kind::Joystick;
        a.deflection = {static_cast<float>(h), static_cast<float>(v)};
      } else {
        return fail("joystick needs a deflection H V (each -1..1) or release");
      }
    } else if (verb == "scheme") {
      if (w.size() != 3 || (w[2] != "joystick" && w[2] != "buttons")) return fail("scheme needs joystick or buttons");
      a.kind = Kind::Scheme;
      a.joystickScheme = w[2] == "joystick";
    } else if (UiActions::IsUiVerb(verb)) {
      std::string reason;
      if (!script.ui_.parse(w, lineNumber, a.ui, reason)) return fail(reason);
      a.kind = Kind::Ui;
    } else if (verb == "screenshot") {
      if (w.size() != 3) return fail("screenshot needs one file name");
      a.kind = Kind::Screenshot;
      a.file = w[2];
    } else if (verb == "end") {
      if (w.size() != 2) return fail("end takes nothing more");
      a.kind = Kind::End;
    } else {
      return fail("unknown action '" + verb + "'");
    }
    script.actions_.push_back(a);
  }
  // The caller's script is replaced only now, so a failed parse leaves it as it was.
  out = std::move(script);
  return true;
}

bool DriveScript::Load(const std::string& path, DriveScript& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Several actions may run in one call: if game time jumps from 1 to 3, those at 1.5 and 2 both run
// now, in order. A menu step stops the loop while it is running, and later calls return early as
// long as it is busy. Actions held back this way are not dropped; they run late, once the step is
// done.
bool DriveScript::applyDue(double time, engine::World& world, ControlPad& pad) {
  if (ui_.busy(world)) return true;
  if (ui_.failed()) ended_ = true;
  while (!ended_ && !ui_.running() && next_ < actions_.size() && actions_[next_].time <= time) {
    // The index moves on before the action runs, so an action that finds no control is logged once
    // and not tried again.
    const Action& a = actions_[next_++];
    bool done = true;
    switch (a.kind) {
      case Kind::Press: done = pad.press(a.control); break;
      case Kind::Release: done = pad.release(a.control); break;
      case Kind::Joystick: done = pad.moveJoystick(a.deflection); break;
      case Kind::JoystickRelease: done = pad.release(ControlPad::Control::Joystick); break;
      case Kind::Scheme: {
        ControladorDaMoto* bike = ControladorDaMoto::Owner(world);
        ControladorCelular* controls = bike ? bike->GetComponent<ControladorCelular>() : nullptr;
        if (controls) controls->ChangeControllerMode(a.joystickScheme);
        done = controls != nullptr;
        break;
      }
      case Kind::Ui: ui_.start(a.ui, world); break;
      case Kind::Screenshot:
        // With "9.0 screenshot" followed by "9.0 end", returning here leaves the end for the next
        // call, after the frame has been drawn.
        screenshot_ = a.file;
        // Later lines wait for the frame the picture is taken from.
        return true;
      case Kind::End: ended_ = true; break;
    }
    if (!done) world.log().warning("drive script line " + std::to_string(a.line) + ": no such control on screen");
  }
  return !ended_;
}

std::optional<std::string> DriveScript::takeScreenshotRequest() {
  std::optional<std::string> file;
  // The swap empties the stored request, so a screenshot is handed out once.
  file.swap(screenshot_);
  return file;
}

}  // namespace Ridcore
