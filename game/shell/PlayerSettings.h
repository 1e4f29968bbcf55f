#pragma once
// The main camera's draw distance: the slider shows the stored
// "RenderDistance" (maxRenderDistance when absent) and each change clamps
// it to [minRenderDistance, maxRenderDistance], stores it and sets the main
// camera's far clip. The stored value is applied at start too, so a saved
// distance holds from the first frame (the slider's change event only fires
// when its value moves).

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace Ridcore {

class PlayerSettings : public engine::Behaviour {
 public:
  explicit PlayerSettings(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Slider> renderDistanceSlider;
  float minRenderDistance = 100;
  float maxRenderDistance = 1000;

  void OnRenderDistanceChanged(float value) { SetRenderDistance(value); }
  float GetRenderDistance();
  void SetRenderDistance(float value);
  void ApplyRenderDistance(float value);

 protected:
  void Start() override;
};

}  // namespace Ridcore
