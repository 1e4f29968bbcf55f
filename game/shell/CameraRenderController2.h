#pragma once
// One camera's draw distance from a slider that it sets to
// minRenderDistance..maxRenderDistance, starting at the maximum; the camera
// keeps its far clip until the slider moves. Without targetCamera,
// configSlider or mapObject it logs an error and stays inactive.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

namespace Ridcore {

class CameraRenderController2 : public engine::Behaviour {
 public:
  explicit CameraRenderController2(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Camera> targetCamera;
  engine::Handle<engine::Slider> configSlider;
  engine::Handle<engine::GameObject> mapObject;
  float minRenderDistance = 50;
  float maxRenderDistance = 500;

  void UpdateMapRendering(float value);

 protected:
  void Start() override;
};

}  // namespace Ridcore
