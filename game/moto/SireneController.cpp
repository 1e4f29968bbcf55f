/*
 * Turns one replicated flag into siren sound and lights: a press only writes the flag, and
 * OnValueChanged alone drives both.
 */
#include "game/moto/SireneController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Ridcore {

void SireneController::Start() {
  // Replaces whatever handler the value had, then catches up with it.
  isSireneActive.OnValueChanged.set([this](const bool& last, const bool& curr) { OnValueChanged(last, curr); });
  OnValueChanged(false, isSireneActive.value());
}

void SireneController::OnDestroy() { isSireneActive.OnValueChanged.clear(); }

void SireneController::StartStopSirene() { isSireneActive.setValue(!isSireneActive.value()); }

// Uses the new value alone; a missing sound does not keep the lights from switching.
void SireneController::OnValueChanged(bool, bool curr) {
  if (engine::AudioSource* sound = source.get()) {
    if (curr) {
      sound->Play();
    } else {
      sound->Stop();
    }
  }
  if (engine::GameObject* shown = lights.get()) shown->SetActive(curr);
}

}  // namespace Ridcore
