#pragma once
// The draw distance of whatever camera renders through the camera rig. A
// slider change sets, in this order of preference: the lens far clip of the
// free-look rig (found on the object tagged freeLookCameraTag 1 s of game
// time after start); else, while the brain has a live rig, the brain's
// output camera; else targetCamera (the main camera when unset). Each step
// is logged. Without configSlider or mapObject it logs an error and stays
// inactive.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FreeLookRig.h"
#include "engine/ui/Slider.h"

namespace Ridcore {

class CameraRenderController : public engine::Behaviour {
 public:
  explicit CameraRenderController(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Camera> targetCamera;
  engine::Handle<engine::Slider> configSlider;
  engine::Handle<engine::GameObject> mapObject;
  float minRenderDistance = 50;
  float maxRenderDistance = 500;
  engine::Handle<engine::CameraBrain> vistrelBrain;
  engine::Handle<engine::FreeLookRig> freeLookCamera;
  std::string freeLookCameraTag;

  void UpdateMapRendering(float value);

 protected:
  void Start() override;

 private:
  engine::Routine findFreeLook();
};

}  // namespace Ridcore
