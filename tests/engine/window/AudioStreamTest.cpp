/*
 * Checks the sample queue between a mixer and a sound device, first the bare ring buffer and then
 * the stream over it. The mixer side feeds the stream up to a target length, and the device side
 * pulls fixed amounts and gets silence for what is absent. The ring buffer counts single samples,
 * whereas the stream counts frames of one sample per channel, so buffer sizes here are frames
 * times two.
 */
#include "engine/window/AudioStream.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/window/AudioRingBuffer.h"

namespace engine {
namespace {

TEST(AudioRingBufferTest, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
  AudioRingBuffer ring(5);
  const float a[] = {1, 2, 3, 4};
  EXPECT_EQ(ring.write(a, 4), 4u);
  float out[8] = {};
  EXPECT_EQ(ring.read(out, 3), 3u);
  EXPECT_EQ(out[2], 3.0f);
  const float b[] = {5, 6, 7, 8, 9};
  // Three of the first four samples were read, so one remains and four of the five places are
  // free. The 9 is refused, and the write has to wrap round the end.
  EXPECT_EQ(ring.write(b, 5), 4u);  // one queued + four = full
  EXPECT_EQ(ring.space(), 0u);
  EXPECT_EQ(ring.read(out, 8), 5u);
  const float expected[] = {4, 5, 6, 7, 8};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], expected[i]);
  EXPECT_EQ(ring.available(), 0u);
  EXPECT_EQ(ring.read(out, 1), 0u);
}

TEST(AudioRingBufferTest, OneWriterAndOneReaderThreadLoseNothing) {
  AudioRingBuffer ring(64);
  constexpr int kCount = 20000;
  // A plain int is enough: the reader thread alone changes it, and the test looks at it after
  // join.
  int mismatches = 0;
  std::thread reader([&] {
    float next = 0;
    float chunk[16];
    while (next < kCount) {
      const size_t n = ring.read(chunk, 16);
      for (size_t i = 0; i < n; ++i, ++next) mismatches += chunk[i] != next ? 1 : 0;
      if (n == 0) std::this_thread::yield();
    }
  });
  float value = 0;
  while (value < kCount) {
    float chunk[10];
    size_t n = 0;
    // The chunk is rebuilt from value on each turn, so samples refused by a partial write are
    // offered again and none is skipped. Whole numbers up to 20000 are exact in a float.
    for (; n < 10 && value + static_cast<float>(n) < kCount; ++n) chunk[n] = value + static_cast<float>(n);
    const size_t written = ring.write(chunk, n);
    value += static_cast<float>(written);
    if (written == 0) std::this_thread::yield();
  }
  reader.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(AudioStreamTest, FeedTopsTheQueueUpToItsTarget) {
  AudioStream stream(2, 100);
  std::vector<int> asked;
  const auto mixer = [&](float* out, int frames, int channels) {
    asked.push_back(frames);
    for (int i = 0; i < frames * channels; ++i) out[i] = 0.5f;
  };
  EXPECT_EQ(stream.feed(mixer), 100);
  EXPECT_EQ(stream.feed(mixer), 0);  // already full: the mixer is not asked
  std::vector<float> played(60 * 2);
  stream.pull(played.data(), 60);
  EXPECT_EQ(played.back(), 0.5f);
  // Pulling 60 of the 100 frames leaves 40, so 60 bring the queue back to its target.
  EXPECT_EQ(stream.feed(mixer), 60);
  EXPECT_EQ(asked, (std::vector<int>{100, 60}));
  EXPECT_EQ(stream.queuedFrames(), 100);
  EXPECT_EQ(stream.underrunFrames(), 0u);
}

TEST(AudioStreamTest, AnUnderrunPlaysSilenceAndIsCounted) {
  AudioStream stream(2, 10);
  stream.feed([](float* out, int frames, int channels) {
    for (int i = 0; i < frames * channels; ++i) out[i] = 1.0f;
  });
  // Filled with -1 so that the zeros below must have been written by pull.
  std::vector<float> played(16 * 2, -1.0f);
  stream.pull(played.data(), 16);
  EXPECT_EQ(played[19], 1.0f);  // the tenth frame's second sample
  EXPECT_EQ(played[20], 0.0f);
  EXPECT_EQ(played.back(), 0.0f);
  // Counted in frames, not samples: 16 wanted less 10 queued.
  EXPECT_EQ(stream.underrunFrames(), 6u);
}

}  // namespace
}  // namespace engine
