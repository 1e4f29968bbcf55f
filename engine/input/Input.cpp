/*
 * Turns queued events into one frame's key, mouse, text, touch and axis state. onFrameStart clears
 * the per-frame values, replays the queue in arrival order through apply, then settles touch
 * phases and steps the key axes; the getters only read what that left behind. Held bits carry over
 * between frames, while down and up bits, typed text, mouse movement and scroll start empty each
 * time. An event that apply refuses stays queued for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

size_t keyIndex(KeyCode key) { return static_cast<size_t>(key); }
// Guards each bitset access: a negative code cast to size_t becomes huge and fails the same bound.
bool validKey(KeyCode key) { return key != KeyCode::None && keyIndex(key) < kKeyCodeCount; }
bool validButton(int button) { return button >= 0 && button < Input::kMouseButtons; }
bool isEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

Input::Input(World& world) : world_(world) { setSettings({}); }

// Rebuilds the axes from rest, so a key held across the change ramps up again from 0, and the raw
// value reads 0 until the next onFrameStart.
void Input::setSettings(InputSettings settings) {
  settings_ = std::move(settings);
  axes_.clear();
  for (const AxisSettings& axis : settings_.axes) axes_.emplace_back(axis);
}

void Input::onFrameStart() {
  beginFrame();
  std::vector<QueuedEvent> waiting;
  std::unordered_set<int> beganThisFrame;
  std::unordered_set<int> deferredFingers;  // later events of these fingers wait too, in order
  for (QueuedEvent& event : queue_) {
    // Relies on the touch kinds standing last in EventKind; a non-touch kind added after them
    // would be taken for a touch.
    const bool touchEvent = event.kind >= EventKind::TouchBegan;
    // Once one event of a finger waits, its later ones must too, or they would overtake it. Began,
    // Ended, Began for finger 3 in one batch spreads out: the first Began now, Ended next frame,
    // the second Began the frame after, when the old record is gone.
    if ((touchEvent && deferredFingers.count(event.id)) || !apply(event, beganThisFrame)) {
      deferredFingers.insert(event.id);
      waiting.push_back(std::move(event));
    }
  }
  queue_ = std::move(waiting);

  // Compares against the position at frame start, so several moves merge: from x 10 via 14 to 20
  // gives a delta of 10 and Moved. Ended touches get their delta but keep their phase.
  for (TouchRecord& record : touches_) {
    Touch& t = record.touch;
    if (t.phase == TouchPhase::Began) continue;
    t.deltaPosition = t.position - record.lastFramePosition;
    if (!isEnd(t.phase)) t.phase = t.deltaPosition != Vec2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
  }

  const float dt = world_.time().unscaledDeltaTime();
  // Runs after the queue is applied, so a key pressed this frame already moves its axis.
  for (SmoothedAxis& axis : axes_) axis.update(keyTarget(axis.settings()), dt);
}

void Input::beginFrame() {
  keysDown_.reset();
  keysUp_.reset();
  buttonsDown_.reset();
  buttonsUp_.reset();
  text_.clear();
  mouseDelta_ = {0, 0};
  scroll_ = {0, 0};
  // Ended touches have now been listed for one frame. The UI mark goes with the record, so a
  // reused finger id starts unmarked.
  std::erase_if(touches_, [this](const TouchRecord& r) {
    if (!isEnd(r.touch.phase)) return false;
    overUI_.erase(r.touch.fingerId);
    return true;
  });
  // Must run before events are applied, since it takes the baseline for this frame's deltas.
  // Stationary is provisional and also retires last frame's Began.
  for (TouchRecord& record : touches_) {
    record.lastFramePosition = record.touch.position;
    record.touch.deltaPosition = {0, 0};
    record.touch.phase = TouchPhase::Stationary;
  }
}

bool Input::apply(const QueuedEvent& e, std::unordered_set<int>& beganThisFrame) {
  switch (e.kind) {
    case EventKind::KeyDown: {
      const auto key = static_cast<KeyCode>(e.id);
      // The held check drops repeats. A press and release in one frame sets both the down and up
      // bits and leaves the key not held.
      if (validKey(key) && !keysHeld_[keyIndex(key)]) {
        keysHeld_[keyIndex(key)] = true;
        keysDown_[keyIndex(key)] = true;
      }
      return true;
    }
    case EventKind::KeyUp: {
      const auto key = static_cast<KeyCode>(e.id);
      if (validKey(key) && keysHeld_[keyIndex(key)]) {
        keysHeld_[keyIndex(key)] = false;
        keysUp_[keyIndex(key)] = true;
      }
      return true;
    }
    case EventKind::MouseMove:
      // The delta is taken before the position is overwritten, so successive moves add up to the
      // whole path.
      mouseDelta_ += e.value - mousePosition_;
      mousePosition_ = e.value;
      return true;
    case EventKind::MouseMotion:
      mouseDelta_ += e.value;
      return true;
    case EventKind::MouseDown:
      if (validButton(e.id) && !buttonsHeld_[static_cast<size_t>(e.id)]) {
        buttonsHeld_[static_cast<size_t>(e.id)] = true;
        buttonsDown_[static_cast<size_t>(e.id)] = true;
      }
      return true;
    case EventKind::MouseUp:
      if (validButton(e.id) && buttonsHeld_[static_cast<size_t>(e.id)]) {
        buttonsHeld_[static_cast<size_t>(e.id)] = false;
        buttonsUp_[static_cast<size_t>(e.id)] = true;
      }
      return true;
    case EventKind::Scroll:
      scroll_ += e.value;
      return true;
    case EventKind::Text:
      text_ += e.text;
      return true;
    case EventKind::TouchBegan: {
      if (TouchRecord* existing = findTouch(e.id)) {
        // A finger id reused after its end waits for the old touch to go.
        if (isEnd(existing->touch.phase)) return false;
        existing->touch.position = e.value;  // a repeated begin acts as a move
        return true;
      }
      TouchRecord record;
      record.touch = Touch{e.id, e.value, {0, 0}, TouchPhase::Began};
      record.lastFramePosition = e.value;
      touches_.push_back(record);
      beganThisFrame.insert(e.id);
      return true;
    }
    case EventKind::TouchMoved:
      if (TouchRecord* t = findTouch(e.id); t && !isEnd(t->touch.phase)) t->touch.position = e.value;
      return true;
    case EventKind::TouchEnded:
    case EventKind::TouchCanceled: {
      TouchRecord* t = findTouch(e.id);
      // An end without a live touch is consumed; refusing it would keep it queued.
      if (!t || isEnd(t->touch.phase)) return true;
      if (beganThisFrame.count(e.id)) return false;  // Began is reported first, the end next frame
      // A cancel event carries no position, so the last known one stays.
      t->touch.position = e.kind == EventKind::TouchEnded ? e.value : t->touch.position;
      t->touch.phase = e.kind == EventKind::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
  }
  return true;
}

// The result points into touches_ and is valid only until a record is added or erased.
Input::TouchRecord* Input::findTouch(int fingerId) {
  for (TouchRecord& r : touches_) {
    if (r.touch.fingerId == fingerId) return &r;
  }
  return nullptr;
}

bool Input::GetKey(KeyCode key) const { return validKey(key) && keysHeld_[keyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) const { return validKey(key) && keysDown_[keyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return validKey(key) && keysUp_[keyIndex(key)]; }

bool Input::GetMouseButton(int button) const {
  return validButton(button) && buttonsHeld_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
  return validButton(button) && buttonsDown_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return validButton(button) && buttonsUp_[static_cast<size_t>(button)];
}

// Opposite keys held together cancel to 0, and unbound keys count as not held.
float Input::keyTarget(const AxisSettings& axis) const {
  const bool negative = GetKey(axis.negative) || GetKey(axis.altNegative);
  const bool positive = GetKey(axis.positive) || GetKey(axis.altPositive);
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

Vec2 Input::pointerAxes() const {
  // A touch in its final frame is still listed, so it shuts the mouse out for that frame too.
  if (touches_.empty()) return mouseDelta_ * settings_.pointerAxisScale;
  for (const TouchRecord& r : touches_) {
    if (r.touch.phase == TouchPhase::Moved && !isTouchOverUI(r.touch.fingerId)) {
      return r.touch.deltaPosition * settings_.pointerAxisScale;
    }
  }
  return {0, 0};
}

const SmoothedAxis* Input::findAxis(const std::string& name) const {
  for (const SmoothedAxis& axis : axes_) {
    if (axis.settings().name == name) return &axis;
  }
  return nullptr;
}

// insert reports true only for a name not seen before, which limits the log to one line per name.
// The set is mutable because the const getters end up here.
void Input::warnUnknownAxis(const std::string& name) const {
  if (warnedAxes_.insert(name).second) world_.log().warning("Input axis \"" + name + "\" is not set up");
}

float Input::GetAxis(const std::string& name) const {
  // The pointer names are tested first, so a key axis configured under either name is never
  // reached.
  if (name == kMouseX) return pointerAxes().x;
  if (name == kMouseY) return pointerAxes().y;
  if (const SmoothedAxis* axis = findAxis(name)) return axis->value();
  warnUnknownAxis(name);
  return 0;
}

float Input::GetAxisRaw(const std::string& name) const {
  // Pointer axes have no smoothing, so their raw and normal values are the same.
  if (name == kMouseX || name == kMouseY) return GetAxis(name);
  if (const SmoothedAxis* axis = findAxis(name)) return axis->raw();
  warnUnknownAxis(name);
  return 0;
}

}  // namespace engine
