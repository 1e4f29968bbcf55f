#pragma once
// One finger on the screen as seen in the current frame.

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase {
  Began,       // went down this frame
  Moved,       // moved since the last frame
  Stationary,  // held without moving
  Ended,       // lifted this frame (reported for one frame)
  Canceled,    // taken away by the system this frame (reported for one frame)
};

struct Touch {
  int fingerId = 0;         // stable while the finger is down
  Vec2 position{0, 0};      // screen pixels, bottom-left origin
  Vec2 deltaPosition{0, 0};  // movement since the last frame (0 in the Began frame)
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
