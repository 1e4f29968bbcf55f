#pragma once
// Settings of the input module: the key-driven axes and the pointer axes' scale.

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

// A key-driven axis: -1 while a negative key is held, +1 for a positive one,
// approached at `sensitivity` per second and left at `gravity` per second.
struct AxisSettings {
  std::string name;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  float sensitivity = 3;
  float gravity = 3;
  // Reversing direction jumps to 0 first instead of gliding through it.
  bool snap = true;
};

struct InputSettings {
  // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W).
  std::vector<AxisSettings> axes = DefaultAxes();
  // "Mouse X" / "Mouse Y" per pixel of pointer movement.
  float pointerAxisScale = 0.1f;

  static std::vector<AxisSettings> DefaultAxes() {
    return {
        {"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D},
        {"Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W},
    };
  }
};

}  // namespace engine
