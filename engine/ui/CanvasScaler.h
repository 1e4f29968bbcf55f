#pragma once
// How a canvas sizes its content to the screen.

#include "engine/math/Math.h"

namespace engine {

struct CanvasScaler {
  // With a reference resolution (both sides > 0) the canvas scales with the
  // screen: the scale is (width / ref.x) and (height / ref.y) blended in
  // log space by `matchWidthOrHeight` (0 = match width, 1 = match height).
  // Without one the scale is `scaleFactor`.
  Vec2 referenceResolution{0, 0};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;

  float scaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
