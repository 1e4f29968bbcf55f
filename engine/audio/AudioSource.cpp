/*
 * Keeps the playback state of one source: settings are range-checked here, while AudioSystem moves
 * position_ on and calls Stop() when an unlooped clip runs out. Enabling registers the source
 * there, and disabling stops it before removing it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MainMixer.h"
#include "engine/core/World.h"

namespace engine {

AudioSource::AudioSource(GameObject& owner) : Behaviour(owner) {}

void AudioSource::OnEnable() {
  if (!outputAudioMixerGroup) outputAudioMixerGroup = MainMixer::defaultGroupOf(world());
  world().system<AudioSystem>().add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  world().system<AudioSystem>().remove(*this);
}

void AudioSource::setVolume(float volume) {
  if (std::isfinite(volume)) volume_ = math::Clamp01(volume);
}

void AudioSource::setPitch(float pitch) {
  if (std::isfinite(pitch)) pitch_ = math::Clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::setSpatialBlend(float blend) {
  if (std::isfinite(blend)) spatialBlend_ = math::Clamp01(blend);
}

void AudioSource::Play() {
  if (!clip || clip->frames() == 0) {
    playing_ = false;
    return;
  }
  playing_ = true;
  // Backwards playback starts from the end.
  position_ = pitch_ < 0 ? static_cast<double>(clip->frames()) - 1 : 0;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
}

float AudioSource::time() const {
  if (!clip) return 0.0f;
  // position_ counts clip frames, so the clip's own rate converts it: 22050 at 44100 Hz is 0.5 s.
  return static_cast<float>(position_ / clip->frequency());
}

}  // namespace engine
