#pragma once
// What the event system tells a handler about one pointer (a finger or the mouse).

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  // The mouse's pointer id; a touch's pointer id is its finger id (>= 0).
  static constexpr int kMousePointerId = -1;

  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position{0, 0};       // screen pixels, bottom-left origin
  Vec2 delta{0, 0};          // movement since the last frame
  Vec2 pressPosition{0, 0};  // where the pointer went down
  // Camera of the canvas pressed: none on an overlay canvas (all canvases are overlays).
  const Camera* pressCamera = nullptr;

  Handle<GameObject> pointerPress;  // received the pointer down (or will get the click)
  Handle<GameObject> pointerDrag;   // receives the drag events
  bool dragging = false;
  bool eligibleForClick = false;
  // A potential-drag handler may clear this to start the drag on the first movement.
  bool useDragThreshold = true;
};

}  // namespace engine
