/*
 * Turns a screen size into a canvas scale, either fixed or relative to a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

float CanvasScaler::scaleFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return scaleFactor > 0 ? scaleFactor : 1;
  // With a match of 0.5, a doubled width and a halved height give logs 1 and -1, so the scale is
  // 1.
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  return std::exp2(math::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace engine
