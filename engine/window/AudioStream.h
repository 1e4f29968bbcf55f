#pragma once
// The path from the game's mixer to the sound card. The main thread calls
// feed() once a frame, which asks the mixer for just enough interleaved
// frames to keep the queue at its target; the device's thread calls pull(),
// which plays what is queued and silence for what is missing (an underrun).

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/window/AudioRingBuffer.h"

namespace engine {

class AudioStream {
 public:
  // Fills `out` with `frames` interleaved frames of `channels` samples.
  using Mixer = std::function<void(float* out, int frames, int channels)>;

  AudioStream(int channels, int queuedFrames);

  // Main thread. Returns the number of frames mixed.
  int feed(const Mixer& mix);
  // Audio thread.
  void pull(float* out, int frames);

  int channels() const { return channels_; }
  int queuedFrames() const { return static_cast<int>(ring_.available()) / channels_; }
  uint64_t underrunFrames() const { return underrunFrames_.load(std::memory_order_relaxed); }

 private:
  int channels_;
  int targetFrames_;
  AudioRingBuffer ring_;
  std::vector<float> scratch_;
  std::atomic<uint64_t> underrunFrames_{0};
};

}  // namespace engine
