/*
 * Steps a world with no sound device, routes its mixed audio into a WAV file and checks the bytes,
 * then checks that an unwritable path is refused. Each step hands a block of samples to the output
 * callback, which appends it to the writer. The file is read back after the inner scope closes,
 * because leaving the scope destroys the writer first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Builds a number from `count` bytes, lowest byte first as WAV stores them: 40 1F 00 00 (hex)
// gives 8000. The inner cast to uint8_t stops bytes above 127 from sign-extending over the higher
// bits.
uint32_t Read(const std::vector<char>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

TEST(WavWriterTest, HeadlessFramesRenderIntoAWavFile) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("ridcore_wav_" + std::to_string(::getpid()) + ".wav");
  {
    World world;
    auto& audio = world.system<AudioSystem>();
    audio.setSampleRate(8000);
    WavWriter wav(path.string(), 2, 8000);
    audio.output = [&](const float* samples, size_t frames, int channels) {
      ASSERT_EQ(channels, 2);
      wav.write(samples, frames);
    };
    auto& source = world.CreateGameObject("Horn").AddComponent<AudioSource>();
    source.clip = clips::EngineTone("idle", 50, 0.2f, 0.5f, 8000);
    source.loop = true;
    source.Play();
    for (int i = 0; i < 25; ++i) world.step(0.02);  // half a second
    // 25 steps of 0.02 s at 8000 Hz give 160 frames each, 4000 in all.
    EXPECT_EQ(wav.framesWritten(), 4000u);
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_EQ(bytes.size(), 44u + 4000u * 2u * 2u);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(Read(bytes, 22, 2), 2u);     // channels
  EXPECT_EQ(Read(bytes, 24, 4), 8000u);  // sample rate
  EXPECT_EQ(Read(bytes, 34, 2), 16u);    // bits
  EXPECT_EQ(Read(bytes, 40, 4), 16000u); // data bytes
  int loud = 0;
  for (size_t i = 44; i < bytes.size(); i += 2) {
    // The cast restores the sign: 0xF000 reads as 61440 and becomes -4096, which counts as loud.
    if (std::abs(static_cast<int16_t>(Read(bytes, i, 2))) > 3000) ++loud;
  }
  EXPECT_GT(loud, 1000) << "the engine note is in the file";
}

TEST(WavWriterTest, UnwritablePathThrows) {
  EXPECT_THROW(WavWriter("/nonexistent-dir/x.wav", 1, 8000), std::runtime_error);
}
