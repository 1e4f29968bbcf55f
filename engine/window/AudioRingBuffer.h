#pragma once
// A lock-free queue of float samples between exactly one writer thread (the
// main thread mixing the game's sound) and one reader thread (the audio
// device's callback).

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class AudioRingBuffer {
 public:
  explicit AudioRingBuffer(size_t capacity);

  // Writer: queues up to `count` samples; returns how many fitted.
  size_t write(const float* samples, size_t count);
  // Reader: takes up to `count` samples; returns how many there were.
  size_t read(float* out, size_t count);

  // Samples queued / free; exact for the calling side, a lower bound for the other.
  size_t available() const;
  size_t space() const { return capacity() - available(); }
  size_t capacity() const { return buffer_.size() - 1; }

 private:
  std::vector<float> buffer_;  // one slot stays empty to tell full from empty
  std::atomic<size_t> readIndex_{0};
  std::atomic<size_t> writeIndex_{0};
};

}  // namespace engine
