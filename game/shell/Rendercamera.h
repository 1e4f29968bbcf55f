#pragma once
// The draw distance of the cameras on objects with one of cameraTags
// (collected at start, without duplicates, in tag order then search order;
// the main camera is left to PlayerSettings, so two writers never fight
// over it). Every frame each live camera's far clip follows the slider,
// which is kept under "fardacamera"; the slider starts at the stored value,
// clamped by its own range (so its minimum must keep the world visible).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

namespace Ridcore {

class Rendercamera : public engine::Behaviour {
 public:
  explicit Rendercamera(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<std::string> cameraTags;
  std::vector<engine::Handle<engine::Camera>> cameras;
  engine::Handle<engine::Slider> slider;

  // The slider's value, refreshed at start and every frame.
  static float& distanciaMaxCamera(engine::World& world);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Ridcore
