/*
 * Turns each window event into calls on the input driver. Touches first pass through a table that
 * gives every platform finger a small id: acquireFinger() assigns it on touch began, fingerIdOf()
 * finds it for moves, and releaseFinger() frees the slot on touch ended. endFrame() must follow
 * each World step, or lifted ids stay busy.
 */
#include "engine/window/InputBridge.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/KeyMapping.h"

namespace engine {

InputBridge::InputBridge(World& world) : input_(world.system<Input>()), driver_(world) {}

int InputBridge::fingerIdOf(int64_t platformFinger) const {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    // A lifted finger's old value stays in fingers_, so the down flag has to be checked too.
    if (fingerDown_[i] && fingers_[i] == platformFinger) return static_cast<int>(i);
  }
  return -1;
}

bool InputBridge::idBusy(int id) const {
  const auto index = static_cast<size_t>(id);
  if (index < fingerDown_.size() && fingerDown_[index]) return true;
  // A finger lifted since the last step still blocks its id: if 0 lifts while 1 is down, a new
  // touch before the step gets 2, not 0.
  if (std::find(liftedSinceStep_.begin(), liftedSinceStep_.end(), id) != liftedSinceStep_.end()) return true;
  for (int i = 0; i < input_.touchCount(); ++i) {
    if (input_.GetTouch(i).fingerId == id) return true;
  }
  return false;
}

int InputBridge::acquireFinger(int64_t platformFinger) {
  const int held = fingerIdOf(platformFinger);
  // A repeated began for a finger already down keeps its id.
  if (held >= 0) return held;
  int id = 0;
  while (idBusy(id)) ++id;
  const auto index = static_cast<size_t>(id);
  if (index >= fingers_.size()) {
    fingers_.resize(index + 1, 0);
    fingerDown_.resize(index + 1, false);
  }
  fingers_[index] = platformFinger;
  fingerDown_[index] = true;
  return id;
}

void InputBridge::releaseFinger(int64_t platformFinger) {
  const int id = fingerIdOf(platformFinger);
  if (id < 0) return;
  fingerDown_[static_cast<size_t>(id)] = false;
  liftedSinceStep_.push_back(id);
}

void InputBridge::deliver(const InputEvent& e) {
  const int button = static_cast<int>(e.id);
  switch (e.type) {
    case InputEventType::PointerDown:
      // Moves the mouse first, so the press lands at the event's position.
      driver_.mouseMoved(e.position);
      driver_.mouseButtonDown(button);
      break;
    case InputEventType::PointerUp:
      driver_.mouseMoved(e.position);
      driver_.mouseButtonUp(button);
      break;
    case InputEventType::PointerMove:
      if (input_.cursorLockState() == CursorLockMode::Locked) {
        driver_.mouseMovedBy(e.delta);
      } else {
        driver_.mouseMoved(e.position);
      }
      break;
    case InputEventType::Wheel:
      driver_.scroll(e.scroll);
      break;
    case InputEventType::TouchBegan:
      driver_.touchBegan(acquireFinger(e.id), e.position);
      break;
    case InputEventType::TouchMoved: {
      const int id = fingerIdOf(e.id);
      if (id >= 0) driver_.touchMoved(id, e.position);
      break;
    }
    case InputEventType::TouchEnded: {
      // Looked up before the release, after which the finger would no longer be found. Unknown
      // fingers give -1 and are ignored.
      const int id = fingerIdOf(e.id);
      if (id >= 0) driver_.touchEnded(id, e.position);
      releaseFinger(e.id);
      break;
    }
    case InputEventType::KeyDown:
      if (!e.repeat) driver_.keyDown(keyCodeFromSdl(e.key));
      break;
    case InputEventType::KeyUp:
      driver_.keyUp(keyCodeFromSdl(e.key));
      break;
    case InputEventType::Text:
      driver_.text(e.text);
      break;
  }
}

}  // namespace engine
