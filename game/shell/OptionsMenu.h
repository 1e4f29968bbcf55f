#pragma once
// The options panel's handlers: sound volume, quality level, control
// scheme, shadows and moving the local bike to a spawn point. The scene
// binds its slider, buttons and toggles to them.
//
//  - SetVolume(dB): the mixer's exposed "Volume" (the World's default mixer
//    when none is set), stored under "Volume" so the next run starts there.
//  - high / Med / low: quality levels 0 / 1 / 2, stored under "Qualidade".
//  - SetMode(isJoystick): the local bike's on-screen controls switch scheme
//    and store it under "jm"; without a local bike only "jm" is stored, so
//    the next bike starts with the chosen scheme.
//  - SetShadows(on): the light's shadows soft or none, stored under "Sombras".
//  - Respawn(at): the local bike (body and wheels) is placed on live spawn
//    point `at`, keeping its rotation and speed; an index outside the live
//    points, or no local bike, changes nothing.
// At start the stored volume, quality and shadows are applied again.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Light.h"

namespace engine {
class AudioMixer;
}

namespace Ridcore {

class OptionsMenu : public engine::Behaviour {
 public:
  explicit OptionsMenu(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr const char* kVolumeParameter = "Volume";
  // Where the choices are kept between runs.
  static constexpr const char* kVolumeKey = "Volume";      // float, dB
  static constexpr const char* kQualityKey = "Qualidade";  // int, 0 high .. 2 low
  static constexpr const char* kShadowsKey = "Sombras";    // int, 1 on, 0 off

  float volume = 0;
  // The mixer whose "Volume" the slider drives; the World's default when unset.
  std::shared_ptr<engine::AudioMixer> mixer;
  // The light whose shadows the toggle switches.
  engine::Handle<engine::Light> light;

  void SetVolume(float volume);
  void high();
  void Med();
  void low();
  void SetMode(bool isJoystick);
  void SetShadows(bool isOn);
  void Respawn(int at);

 protected:
  void Start() override;

 private:
  engine::AudioMixer& activeMixer();
  void setQuality(int level);
};

}  // namespace Ridcore
