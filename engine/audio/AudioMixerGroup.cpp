/*
 * Stores a volume in decibels and multiplies linear gains up the parent chain whenever gain is
 * asked for, so a change to a parent takes effect at once.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

void AudioMixerGroup::setVolumeDecibels(float decibels) {
  if (!std::isfinite(decibels)) return;
  volumeDecibels_ = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
  if (decibels <= kSilentDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::gain() const {
  float g = DecibelsToGain(volumeDecibels_);
  // At -20 dB under a -20 dB parent: 0.1 * 0.1 = 0.01.
  for (const AudioMixerGroup* p = parent_.get(); p; p = p->parent_.get()) g *= DecibelsToGain(p->volumeDecibels_);
  return g;
}

}  // namespace engine
