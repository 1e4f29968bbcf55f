/*
 * Sets up a slider's range and start value, then lets its changes drive one camera's far clip.
 */
#include "game/shell/CameraRenderController2.h"

#include "engine/core/World.h"

namespace Ridcore {

void CameraRenderController2::Start() {
  if (!targetCamera || !configSlider || !mapObject) {
    world().log().error("Câmera, Slider ou MapObject não foram configurados.");
    return;
  }
  configSlider->setMinValue(minRenderDistance);
  configSlider->setMaxValue(maxRenderDistance);
  configSlider->setValue(maxRenderDistance);
  // Subscribed last, so the setup calls above do not reach UpdateMapRendering.
  configSlider->onValueChanged().AddListener(*this, [this](float v) { UpdateMapRendering(v); });
}

void CameraRenderController2::UpdateMapRendering(float value) {
  if (targetCamera) targetCamera->farClipPlane = value;
}

}  // namespace Ridcore
