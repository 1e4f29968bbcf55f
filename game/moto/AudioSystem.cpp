#include "game/moto/AudioSystem.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"

namespace Ridcore {

namespace {

constexpr std::array<const char*, 8> kMissingNames{"fonte 'acelerando'", "fonte 'reduzindo'",        "fonte 'parado'",
                                                   "fonte 'corte'",      "botão de acelerar",        "botão de corte",
                                                   "segundo acelerador", "MotoRagdoll no objeto pai"};

}  // namespace

void AudioSystem::logMissing(Missing kind) {
  if (logged_.test(kind)) return;
  logged_.set(kind);
  world().log().warning(std::string("Som da moto '") + gameObject().name() + "': " + kMissingNames[kind] +
                        " ausente; a etapa é ignorada.");
}

void AudioSystem::Start() {
  engine::Transform* parent = transform().parent();
  mt.reset(parent ? parent->gameObject().GetComponent<MotoRagdoll>() : nullptr);
}

void AudioSystem::Update() {
  if (simulatesHere(*this)) inputStep();
  soundStep();
}

AudioSystem::Press AudioSystem::pressOf(const engine::Handle<MobileButtonHandler>& button, Missing kind) {
  const MobileButtonHandler* b = button.get();
  if (!b) {
    logMissing(kind);
    return Press::Neither;
  }
  if (b->buttonPressed == 1) return Press::Pressed;
  if (b->buttonPressed == 0) return Press::Released;
  return Press::Neither;
}

engine::AudioSource* AudioSystem::source(const engine::Handle<engine::AudioSource>& handle, Missing kind) {
  engine::AudioSource* s = handle.get();
  if (!s) logMissing(kind);
  return s;
}

bool AudioSystem::playing(const engine::Handle<engine::AudioSource>& handle, Missing kind) {
  const engine::AudioSource* s = source(handle, kind);
  return s && s->isPlaying();
}

void AudioSystem::play(const engine::Handle<engine::AudioSource>& handle, Missing kind) {
  if (engine::AudioSource* s = source(handle, kind)) s->Play();
}

void AudioSystem::stop(const engine::Handle<engine::AudioSource>& handle, Missing kind) {
  if (engine::AudioSource* s = source(handle, kind)) s->Stop();
}

void AudioSystem::inputStep() {
  const Press forward = pressOf(forwardBtn, kForward);
  const Press wheelie = pressOf(wheelieBtn, kWheelie);
  if (forward == Press::Pressed) {
    isFPressed.setValue(true);
  } else if (wheelie == Press::Pressed && !isFPressed.value()) {
    isFPressed.setValue(true);
  } else if (forward == Press::Released && wheelie == Press::Released && isFPressed.value()) {
    isFPressed.setValue(false);
  }

  const Press cut = pressOf(corteBtn, kCorteBtn);
  if (cut == Press::Pressed && !isCPressed.value()) {
    isCPressed.setValue(true);
  } else if (cut == Press::Released && isCPressed.value()) {
    isCPressed.setValue(false);
  }

  const bool anyPlaying = playing(corte, kCorte) || playing(acelerando, kAcelerando) || playing(reduzindo, kReduzindo);
  if (!anyPlaying && !temp.value()) {
    temp.setValue(true);
  } else if (anyPlaying && temp.value()) {
    temp.setValue(false);
  }
}

void AudioSystem::soundStep() {
  const MotoRagdoll* ragdoll = mt.get();
  if (!ragdoll) logMissing(kRagdoll);
  if (ragdoll && ragdoll->dislodged.value()) {
    stop(acelerando, kAcelerando);
    stop(parado, kParado);
    stop(reduzindo, kReduzindo);
    stop(corte, kCorte);
    return;
  }

  const bool throttle = isFPressed.value();
  const bool cut = isCPressed.value();
  if (throttle && !playing(acelerando, kAcelerando) && !cut) {
    stop(reduzindo, kReduzindo);
    play(acelerando, kAcelerando);
  } else if (!throttle && playing(acelerando, kAcelerando)) {
    play(reduzindo, kReduzindo);
    stop(acelerando, kAcelerando);
  }

  if (cut && !playing(corte, kCorte)) {
    play(corte, kCorte);
    stop(acelerando, kAcelerando);
  } else if (!cut && playing(corte, kCorte)) {
    if (throttle) play(acelerando, kAcelerando);
    stop(corte, kCorte);
  }

  const bool idle = temp.value();
  if (idle && !playing(parado, kParado)) {
    play(parado, kParado);
  } else if (!idle && playing(parado, kParado)) {
    stop(parado, kParado);
  }
}

}  // namespace Ridcore
