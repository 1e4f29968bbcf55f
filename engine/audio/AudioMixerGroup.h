#pragma once
// A bus of an AudioMixer: the sources routed to it are scaled by its volume
// and by every parent group's volume up to the master.

#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
 public:
  // Volumes at or below this count as silence.
  static constexpr float kSilentDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;

  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

  float volumeDecibels() const { return volumeDecibels_; }
  // Clamped to [kSilentDecibels, kMaxDecibels]; a non-finite value is ignored.
  void setVolumeDecibels(float decibels);
  // Linear gain of this group and its parents.
  float gain() const;

  // 10^(dB / 20), and 0 at or below kSilentDecibels.
  static float DecibelsToGain(float decibels);

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volumeDecibels_ = 0;
};

}  // namespace engine
