/*
 * Lets a slider set how far the map camera draws.
 */
#include "game/shell/MapRenderingController.h"

#include <algorithm>

namespace Ridcore {

void MapRenderingController::Start() {
  if (!renderQualitySlider) return;
  // Set before listening, so this move leaves the camera alone.
  renderQualitySlider->setValue(renderQualitySlider->minValue());
  renderQualitySlider->onValueChanged().AddListener(*this, [this](float v) { UpdateRenderQuality(v); });
}

void MapRenderingController::UpdateRenderQuality(float value) {
  if (!mapCamera) return;
  // At the defaults, 0.5 gives 50 + 0.5 x 4950 = 2525.
  mapCamera->farClipPlane = minClipDistance + std::clamp(value, 0.0f, 1.0f) * (maxClipDistance - minClipDistance);
}

}  // namespace Ridcore
