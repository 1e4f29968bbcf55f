#pragma once
// The one way input reaches a World: the windowed front-end translates its
// platform events into these calls, and tests make the same calls. Events
// are queued and take effect at the start of the next frame, in call order.
// Positions are screen pixels with the origin at the bottom-left.

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

class Input;
class World;

class InputDriver {
 public:
  explicit InputDriver(World& world);

  void keyDown(KeyCode key);  // repeats of a held key are ignored
  void keyUp(KeyCode key);
  // Text typed (UTF-8), as composed by the platform.
  void text(std::string utf8);

  // The pointer moved to `position`.
  void mouseMoved(Vec2 position);
  // Relative movement without a position change (cursor locked).
  void mouseMovedBy(Vec2 delta);
  // Buttons: 0 left, 1 right, 2 middle.
  void mouseButtonDown(int button);
  void mouseButtonUp(int button);
  void scroll(Vec2 delta);

  void touchBegan(int fingerId, Vec2 position);
  void touchMoved(int fingerId, Vec2 position);
  void touchEnded(int fingerId, Vec2 position);
  void touchCanceled(int fingerId);

  // Takes effect at once (canvases follow at their next layout pass).
  void setScreenSize(int width, int height);

 private:
  Input& input_;
};

}  // namespace engine
