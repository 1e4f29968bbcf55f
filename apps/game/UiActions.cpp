/*
 * Plays the menu steps of a drive script: tapping an object, typing into a field, and waiting for
 * a scene or an object. parse stores a step in actions_ and gives back its index; start makes it
 * current and, for tap and type, puts the finger down; later busy calls, one per frame, carry it
 * on. busy returns false once the step is over, whether done or failed, so the caller must ask
 * failed as well. current_ is set only while a step runs.
 */
#include "apps/game/UiActions.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace Ridcore {

namespace {

// The rest of the line after the first `skip` words, with single spaces.
std::string Rest(const std::vector<std::string>& words, size_t skip) {
  std::string text;
  for (size_t i = skip; i < words.size(); ++i) {
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return text;
}

// Text that is wholly a number is compared with the build index, so a scene named with digits
// alone is matched by its index, not its name.
bool SceneMatches(engine::World& world, const std::string& wanted) {
  const engine::Scene* scene = world.scenes().activeScene();
  if (!scene) return false;
  int index = -1;
  const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  if (error == std::errc() && end == wanted.data() + wanted.size()) return scene->buildIndex() == index;
  return scene->name() == wanted;
}

}  // namespace

bool UiActions::IsUiVerb(std::string_view verb) { return verb == "tap" || verb == "type" || verb == "wait"; }

// Needs at least two words, as at(1) throws otherwise; DriveScript::Parse checks that first.
bool UiActions::parse(const std::vector<std::string>& words, int line, size_t& index, std::string& error) {
  // words[0] is the time, words[1] the verb.
  Action a;
  a.line = line;
  const std::string& verb = words.at(1);
  if (verb == "tap") {
    if (words.size() != 3) return error = "tap needs one object path", false;
    a.kind = Kind::Tap;
    a.path = words[2];
  } else if (verb == "type") {
    if (words.size() < 4) return error = "type needs an input field's path and the text", false;
    a.kind = Kind::Type;
    a.path = words[2];
    a.text = Rest(words, 3);
  } else if (verb == "wait" && words.size() == 4 && words[2] == "scene") {
    a.kind = Kind::WaitScene;
    a.scene = words[3];
  } else if (verb == "wait" && words.size() == 4 && (words[2] == "shown" || words[2] == "gone")) {
    a.kind = words[2] == "shown" ? Kind::WaitShown : Kind::WaitGone;
    a.path = words[3];
  } else {
    return error = "wait needs 'scene INDEX|NAME', 'shown PATH' or 'gone PATH'", false;
  }
  index = actions_.size();
  actions_.push_back(std::move(a));
  return true;
}

// "Canvas/Menu/Play" looks up the root "Canvas" in the World, then "Menu/Play" from its transform.
engine::GameObject* UiActions::Find(engine::World& world, std::string_view path) {
  const size_t slash = path.find('/');
  engine::GameObject* root = world.Find(std::string(path.substr(0, slash)));
  if (!root || slash == std::string_view::npos) return root;
  engine::Transform* found = root->transform().Find(path.substr(slash + 1));
  return found ? &found->gameObject() : nullptr;
}

// Resets current_, so a Running reference taken from it is dead afterwards; callers return at
// once.
void UiActions::fail(engine::World& world, const Action& action, const std::string& reason) {
  world.log().error("drive script line " + std::to_string(action.line) + ": " + reason);
  failed_ = true;
  current_.reset();
}

void UiActions::start(size_t index, engine::World& world) {
  // Made on first use, because parsing has no World to give it.
  if (!driver_) driver_ = std::make_unique<engine::InputDriver>(world);
  current_ = Running{index, 0, world.time().realtimeSinceStartup(), {0, 0}};
  const Action& action = actions_.at(index);
  if (action.kind == Kind::Tap || action.kind == Kind::Type) pressStarted(world, action, *current_);
}

bool UiActions::pressStarted(engine::World& world, const Action& action, Running& run) {
  engine::GameObject* object = Find(world, action.path);
  auto* rect = object && object->activeInHierarchy() ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) {
    fail(world, action, "no UI object shown at " + action.path);
    return false;
  }
  run.at = rect->screenRect().center();
  driver_->touchBegan(kFinger, run.at);
  return true;
}

// Runs once per frame after the finger is up. If each Backspace removes one character, a field
// holding "abc" is emptied over three calls, and the fourth sends the new text and Return.
bool UiActions::stepType(engine::World& world, const Action& action, Running& run) {
  engine::GameObject* object = Find(world, action.path);
  auto* field = object ? object->GetComponent<engine::InputField>() : nullptr;
  if (!field) {
    fail(world, action, "no input field at " + action.path);
    return false;
  }
  if (!field->isFocused()) {
    fail(world, action, "the tap did not select " + action.path);
    return false;
  }
  if (!field->text().empty()) {
    driver_->keyDown(engine::KeyCode::Backspace);
    driver_->keyUp(engine::KeyCode::Backspace);
    return true;
  }
  driver_->text(action.text);
  driver_->keyDown(engine::KeyCode::Return);
  driver_->keyUp(engine::KeyCode::Return);
  run.frame = -1;  // typed: done after this frame
  return true;
}

bool UiActions::waitMet(engine::World& world, const Action& action) {
  // A matching scene does not count while a load is pending, as it may be about to be replaced.
  if (action.kind == Kind::WaitScene) return SceneMatches(world, action.scene) && !world.scenes().hasPendingLoad();
  engine::GameObject* object = Find(world, action.path);
  const bool shown = object && object->activeInHierarchy();
  // An object that cannot be found counts as gone.
  return action.kind == Kind::WaitShown ? shown : !shown;
}

bool UiActions::busy(engine::World& world) {
  if (!current_) return false;
  Running& run = *current_;
  const Action& action = actions_.at(run.index);
  switch (action.kind) {
    case Kind::Tap:
      // The finger went down in start; the first call lifts it and the second ends the step, so
      // press and release fall in different frames.
      if (run.frame++ == 0) {
        driver_->touchEnded(kFinger, run.at);
        return true;
      }
      break;
    case Kind::Type:
      if (run.frame == 0) {
        driver_->touchEnded(kFinger, run.at);
        run.frame = 1;
        return true;
      }
      if (run.frame < 0) break;  // the text went in last frame
      return stepType(world, action, run);
    case Kind::WaitScene:
    case Kind::WaitShown:
    case Kind::WaitGone:
      // Met for a frame, so that the new objects have started.
      if (waitMet(world, action)) {
        // frame counts the calls in a row that found the condition met: the first makes it 1, the
        // second ends the step, and an unmet call sets it back to 0.
        if (run.frame++ >= 1) break;
        return true;
      }
      run.frame = 0;
      // Measured by realtimeSinceStartup, unlike the game time that the script's lines use.
      if (world.time().realtimeSinceStartup() - run.startedAt > waitLimit) {
        fail(world, action, "gave up waiting for " + (action.kind == Kind::WaitScene ? "scene " + action.scene : action.path));
        return false;
      }
      return true;
  }
  current_.reset();
  return false;
}

}  // namespace Ridcore
