#pragma once
// Sampled sound: interleaved float PCM in [-1, 1] at its own sample rate,
// mono or stereo. Clips are shared between sources and not changed once
// playing. ProceduralClips.h makes them from code.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `samples` interleaved; a trailing partial frame is dropped. Channels are
  // clamped to 1..2 and the frequency to at least 1 Hz.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Samples per channel.
  size_t frames() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  const std::vector<float>& samples() const { return samples_; }
  float sample(size_t frame, int channel) const { return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)]; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> samples_;
  size_t frames_;
};

}  // namespace engine
