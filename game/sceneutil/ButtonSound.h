#pragma once
// Press and release sounds for a button: each stops the one this component
// played before and plays its own.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/audio/AudioSource.h"

namespace Ridcore {

class ButtonSound : public engine::Behaviour {
 public:
  explicit ButtonSound(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::AudioSource> buttonPressSound;
  engine::Handle<engine::AudioSource> buttonReleaseSound;
  engine::Handle<engine::AudioSource> currentlyPlayingSound;

  void PlayButtonPressSound() { play(buttonPressSound); }
  void PlayButtonReleaseSound() { play(buttonReleaseSound); }

 private:
  void play(const engine::Handle<engine::AudioSource>& sound) {
    if (engine::AudioSource* playing = currentlyPlayingSound.get()) playing->Stop();
    if (engine::AudioSource* next = sound.get()) next->Play();
    currentlyPlayingSound = sound;
  }
};

}  // namespace Ridcore
