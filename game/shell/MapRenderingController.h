#pragma once
// The map camera's draw distance from a 0..1 slider: far clip =
// minClipDistance + clamp01(value) x (maxClipDistance - minClipDistance).
// At start the slider goes to its minimum; the camera keeps its own far clip
// until the slider moves.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

namespace Ridcore {

class MapRenderingController : public engine::Behaviour {
 public:
  explicit MapRenderingController(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Camera> mapCamera;
  engine::Handle<engine::Slider> renderQualitySlider;
  float minClipDistance = 50;
  float maxClipDistance = 5000;

  void UpdateRenderQuality(float value);

 protected:
  void Start() override;
};

}  // namespace Ridcore
