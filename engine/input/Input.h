#pragma once
// Per-World input state, sampled once per frame (world.system<Input>()).
//
// Events come in through an InputDriver (the window front-end, tests) and
// wait in a queue; onFrameStart applies them, so every reader in one frame
// sees the same keys, mouse, touches, typed text and axes.
//
// Screen space is pixels with the origin at the bottom-left, y up.
//
// Touches: a finger that goes down and up between two frames is reported as
// Began in one frame and Ended in the next, so no press is lost. Ended and
// Canceled touches are listed for the frame they end in.
//
// Axes (GetAxis / GetAxisRaw):
//  - key axes from InputSettings ("Horizontal", "Vertical" by default):
//    smoothed with sensitivity and gravity over real (unscaled) time, so they
//    work at time scale 0; the raw form is -1, 0 or 1 from the keys.
//  - "Mouse X" / "Mouse Y": this frame's pointer movement in pixels times
//    pointerAxisScale, never smoothed. While any finger is on the screen they
//    come from touches only: the first touch in touch order whose phase is
//    Moved and that did not begin over a UI element (markTouchOverUI); with
//    no such touch they read 0. A finger that began on a control therefore
//    never turns the view, even after it slides off the control; a finger
//    that began on free screen keeps turning it over controls. Without
//    touches they are the mouse's movement (relative motion included while
//    the cursor is locked).
//  Unknown axis names read 0 and are logged once.

#include <bitset>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/input/SmoothedAxis.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

class World;

enum class CursorLockMode { None, Locked, Confined };

class Input : public WorldSystem {
 public:
  static constexpr int kMouseButtons = 8;  // 0 left, 1 right, 2 middle, then extra buttons
  static constexpr const char* kMouseX = "Mouse X";
  static constexpr const char* kMouseY = "Mouse Y";

  explicit Input(World& world);
  int order() const override { return SystemOrder::kInput; }
  void onFrameStart() override;

  void setSettings(InputSettings settings);
  const InputSettings& settings() const { return settings_; }

  // ---- Keys (None is never held) ----
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool anyKey() const { return keysHeld_.any(); }
  // UTF-8 text typed this frame.
  const std::string& inputString() const { return text_; }

  // ---- Mouse ----
  Vec2 mousePosition() const { return mousePosition_; }
  // Movement this frame in pixels.
  Vec2 mouseDelta() const { return mouseDelta_; }
  Vec2 mouseScrollDelta() const { return scroll_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // ---- Touches, in the order they began ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index` (0 <= index < touchCount()).
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)).touch; }
  // Marks a finger as pressed on a UI element (the event system does this
  // when a touch begins over one); the mark lasts until the touch ends.
  void markTouchOverUI(int fingerId) { overUI_.insert(fingerId); }
  bool isTouchOverUI(int fingerId) const { return overUI_.count(fingerId) != 0; }

  // ---- Axes ----
  float GetAxis(const std::string& name) const;
  float GetAxisRaw(const std::string& name) const;

  // ---- Cursor (applied by the windowed front-end) ----
  CursorLockMode cursorLockState() const { return lockState_; }
  void setCursorLockState(CursorLockMode mode) { lockState_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

 private:
  friend class InputDriver;

  enum class EventKind { KeyDown, KeyUp, MouseMove, MouseMotion, MouseDown, MouseUp, Scroll, Text,
                         TouchBegan, TouchMoved, TouchEnded, TouchCanceled };
  struct QueuedEvent {
    EventKind kind;
    int id = 0;  // key code, mouse button or finger id
    Vec2 value{0, 0};
    std::string text;
  };
  struct TouchRecord {
    Touch touch;
    Vec2 lastFramePosition{0, 0};
  };

  void enqueue(QueuedEvent event) { queue_.push_back(std::move(event)); }
  void beginFrame();
  // Applies one event; false when it must wait for the next frame.
  bool apply(const QueuedEvent& event, std::unordered_set<int>& beganThisFrame);
  TouchRecord* findTouch(int fingerId);
  float keyTarget(const AxisSettings& axis) const;
  Vec2 pointerAxes() const;
  const SmoothedAxis* findAxis(const std::string& name) const;
  void warnUnknownAxis(const std::string& name) const;

  World& world_;
  InputSettings settings_;
  std::vector<SmoothedAxis> axes_;
  std::vector<QueuedEvent> queue_;

  std::bitset<kKeyCodeCount> keysHeld_, keysDown_, keysUp_;
  std::string text_;
  Vec2 mousePosition_{0, 0};
  Vec2 mouseDelta_{0, 0};
  Vec2 scroll_{0, 0};
  std::bitset<kMouseButtons> buttonsHeld_, buttonsDown_, buttonsUp_;
  std::vector<TouchRecord> touches_;
  std::unordered_set<int> overUI_;
  mutable std::unordered_set<std::string> warnedAxes_;

  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  Screen screen_;
};

}  // namespace engine
