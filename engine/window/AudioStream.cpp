/*
 * Tops the ring up to a fixed number of frames on one thread and empties it on the other; the
 * ring's indices and an atomic underrun counter are all that both touch.
 */
#include "engine/window/AudioStream.h"

#include <algorithm>

namespace engine {

AudioStream::AudioStream(int channels, int queuedFrames)
    : channels_(std::max(channels, 1)),
      targetFrames_(std::max(queuedFrames, 1)),
      ring_(static_cast<size_t>(targetFrames_) * static_cast<size_t>(channels_)) {}

int AudioStream::feed(const Mixer& mix) {
  const int frames = targetFrames_ - queuedFrames();
  if (frames <= 0 || !mix) return 0;
  // Zeroed first, so whatever the mixer leaves untouched is silence.
  scratch_.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels_), 0.0f);
  mix(scratch_.data(), frames, channels_);
  // Fits whole, as the reader can only have freed more room since the count.
  ring_.write(scratch_.data(), scratch_.size());
  return frames;
}

void AudioStream::pull(float* out, int frames) {
  const size_t wanted = static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(channels_);
  const size_t got = ring_.read(out, wanted);
  std::fill(out + got, out + wanted, 0.0f);
  if (got < wanted) {
    underrunFrames_.fetch_add((wanted - got) / static_cast<size_t>(channels_), std::memory_order_relaxed);
  }
}

}  // namespace engine
