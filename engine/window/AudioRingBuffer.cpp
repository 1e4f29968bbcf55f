/*
 * Keeps samples in a circular array with one index per side: write() advances writeIndex_ and
 * read() advances readIndex_. Each side loads the other's index with acquire and publishes its own
 * with release.
 */
#include "engine/window/AudioRingBuffer.h"

#include <algorithm>

namespace engine {

AudioRingBuffer::AudioRingBuffer(size_t capacity) : buffer_(capacity + 1, 0.0f) {}

size_t AudioRingBuffer::available() const {
  const size_t w = writeIndex_.load(std::memory_order_acquire);
  const size_t r = readIndex_.load(std::memory_order_acquire);
  return w >= r ? w - r : buffer_.size() - r + w;
}

size_t AudioRingBuffer::write(const float* samples, size_t count) {
  const size_t w = writeIndex_.load(std::memory_order_relaxed);
  const size_t r = readIndex_.load(std::memory_order_acquire);
  const size_t size = buffer_.size();
  // With size 5, r 1 and w 3, two samples are queued and (1 + 5 - 3 - 1) % 5 = 2 are free.
  const size_t free = (r + size - w - 1) % size;
  const size_t n = std::min(count, free);
  // A run past the array's end is split, the rest going to the front.
  const size_t first = std::min(n, size - w);
  std::copy_n(samples, first, buffer_.begin() + static_cast<std::ptrdiff_t>(w));
  std::copy_n(samples + first, n - first, buffer_.begin());
  // Stored after the copies, so the reader never sees an index ahead of its samples.
  writeIndex_.store((w + n) % size, std::memory_order_release);
  return n;
}

size_t AudioRingBuffer::read(float* out, size_t count) {
  const size_t r = readIndex_.load(std::memory_order_relaxed);
  const size_t w = writeIndex_.load(std::memory_order_acquire);
  const size_t size = buffer_.size();
  const size_t queued = (w + size - r) % size;
  const size_t n = std::min(count, queued);
  const size_t first = std::min(n, size - r);
  std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(r), first, out);
  std::copy_n(buffer_.begin(), n - first, out + first);
  readIndex_.store((r + n) % size, std::memory_order_release);
  return n;
}

}  // namespace engine
