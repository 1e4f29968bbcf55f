/*
 * Brings the channel count, rate and sample data into agreement once, at construction.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(frequency, 1)),
      samples_(std::move(samples)),
      frames_(samples_.size() / static_cast<size_t>(channels_)) {
  // Five stereo samples make 2 frames, so the fifth is cut.
  samples_.resize(frames_ * static_cast<size_t>(channels_));
}

}  // namespace engine
