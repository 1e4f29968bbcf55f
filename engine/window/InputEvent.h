#pragma once
// One input happening from the window, in the engine's terms: positions in
// drawable pixels with the origin at the bottom-left (the screen space of
// input and UI), mouse buttons by index, fingers by their platform ids.

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace engine {

enum class InputEventType {
  PointerDown,  // a mouse button went down
  PointerUp,
  PointerMove,  // the mouse moved (`delta` also when the cursor is locked)
  Wheel,        // scroll: `scroll` in lines, y positive away from the user
  TouchBegan,
  TouchMoved,
  TouchEnded,
  KeyDown,
  KeyUp,
  Text,         // composed text typed (UTF-8)
};

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  int64_t id = 0;          // mouse button (0 left, 1 right, 2 middle, ...) or finger id
  Vec2 position{0, 0};
  Vec2 delta{0, 0};        // PointerMove: movement in pixels, y up
  Vec2 scroll{0, 0};
  int32_t key = 0;         // SDL key code of KeyDown / KeyUp
  bool repeat = false;     // a held key's auto-repeat
  std::string text;
};

// Button index of an SDL mouse button: 0 left, 1 right, 2 middle, then
// the extra buttons from 3.
int mouseButtonIndex(int sdlButton);

}  // namespace engine
