#pragma once
// Keeps a clip playing while its screen element is held (from the start
// again if it ends meanwhile) and stops it on release.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <memory>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace Ridcore {

class SoundAndDisableScriptButton : public engine::Behaviour,
                                    public engine::IPointerDownHandler,
                                    public engine::IPointerUpHandler {
 public:
  explicit SoundAndDisableScriptButton(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> button;  // a scene reference only
  engine::Handle<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> audioClip;
  bool isPressed = false;

  void OnPointerDown(engine::PointerEventData&) override { isPressed = true; }
  void OnPointerUp(engine::PointerEventData&) override { isPressed = false; }

 protected:
  void Update() override {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    if (isPressed && !source->isPlaying()) {
      source->clip = audioClip;
      source->Play();
    } else if (!isPressed && source->isPlaying()) {
      source->Stop();
    }
  }
};

}  // namespace Ridcore
