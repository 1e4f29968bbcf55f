#pragma once
// The World's mixing core: renders every playing source into an
// interleaved float buffer, advancing the sources as it goes.
//
// Something must pull the sound for playback to advance. Headless (the
// default, autoRender on) the system renders each frame's real time at its
// end and hands it to `output` when set (a WAV writer in tests); with no
// `output` it only moves the sources on, as a mix nobody hears. A sound device turns autoRender off and calls render() itself, from
// the main thread. Output is clipped to [-1, 1].

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class AudioSource;
class AudioListener;

class AudioSystem : public WorldSystem {
 public:
  static constexpr int kDefaultSampleRate = 48000;

  explicit AudioSystem(World& world) : world_(world) {}

  int sampleRate() const { return sampleRate_; }
  void setSampleRate(int rate) { sampleRate_ = rate > 0 ? rate : kDefaultSampleRate; }

  // Replaces `out` (frames x channels, interleaved; channels 1 or 2, any
  // further channels stay silent) with the mix of the audible sources.
  void render(float* out, size_t frames, int channels);

  bool autoRender() const { return autoRender_; }
  void setAutoRender(bool on) { autoRender_ = on; }
  // Receives what autoRender produced.
  std::function<void(const float* samples, size_t frames, int channels)> output;
  int outputChannels = 2;

  int order() const override { return SystemOrder::kAudio; }
  void onFrameEnd() override;

  // Registration by the components while they are enabled and active.
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void add(AudioListener& listener);
  void remove(AudioListener& listener);

 private:
  struct Gains {
    float left;
    float right;
  };
  Gains gainsOf(const AudioSource& source, const AudioListener* listener) const;
  void mixSource(AudioSource& source, Gains gains, float* out, size_t frames, int channels) const;
  // Moves every playing source on by `frames`, mixing nothing.
  void advance(size_t frames);

  World& world_;
  int sampleRate_ = kDefaultSampleRate;
  bool autoRender_ = true;
  double pendingFrames_ = 0;
  std::vector<float> scratch_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
