#pragma once
// A blinking light: a button switches a material's emission into a blink
// (on for `emissionDelay` seconds of game time, off as long, and again)
// and back off. It is local to this peer: nothing is replicated.
//
// The material is shared, so every object showing it blinks with it. The
// light switches off, with the blink stopped, the emission map cleared,
// the colour black and the button's image back in its own colour, when the
// button is pressed again, when the game pauses (time scale 0; the blink
// does not resume by itself), when the riding scene "JogoCena" unloads,
// and when this component is destroyed: a material outlives the objects
// that use it, so without that last one a light could stay lit in the
// scenes that follow.
//
// With no material or no emission texture it logs an error and can never
// switch on; with no button it logs a warning and still switches off.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Image;
class Material;
class Texture;
}  // namespace engine

namespace Ridcore {

class EmissionToggle : public engine::Behaviour {
 public:
  explicit EmissionToggle(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Settings and state, in declaration order ----
  std::shared_ptr<engine::Material> targetMaterial;
  // The emission map shown during the on phase.
  std::shared_ptr<engine::Texture> emissionTexture;
  engine::Handle<engine::Button> toggleButton;
  engine::Vec4 emissionColor{1, 0.92156863f, 0.015686275f, 1};
  // The button image's colour during the on phase.
  engine::Vec4 buttonBlinkColor{1, 0.92156863f, 0.015686275f, 1};
  // Multiplies all four components of emissionColor.
  float emissionIntensity = 1;
  // The blink is switched on.
  bool isEmitting = false;
  // Seconds of each on phase and each off phase.
  float emissionDelay = 0.8f;
  // The image on toggleButton's object (taken at start).
  engine::Handle<engine::Image> buttonImage;
  engine::Vec4 originalButtonColor{1, 1, 1, 1};
  // The pause was already handled.
  bool wasPaused = false;

  // The button: switches the blink on or off.
  void ToggleEmission();
  // Switches the light off and stops the blink.
  void DesligarEmission();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Blink();
  void OnSceneUnloaded(const std::string& scene);

  engine::Subscription sceneUnloaded_;
};

}  // namespace Ridcore
