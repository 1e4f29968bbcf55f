// An engine note played by a looping source, mixed by the World's audio
// core while its pitch revs up, written to a WAV file and read back: the
// file holds sound at the note's frequencies, not silence.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr int kRate = 22050;
constexpr int kChannels = 2;

// The 16-bit samples of a PCM WAV file written by WavWriter (44-byte header).
std::vector<int16_t> ReadPcm(const std::filesystem::path& path, std::string& riff) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44) return {};
  riff.assign(bytes.data(), 4);
  riff += std::string(bytes.data() + 8, 4);
  std::vector<int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

TEST(EngineSoundFileTest, ARevvingEngineNoteRendersToANonSilentWav) {
  World world;
  AudioSystem& audio = world.system<AudioSystem>();
  audio.setAutoRender(false);
  audio.setSampleRate(kRate);
  AudioSource& engineSound = world.CreateGameObject("Motor").AddComponent<AudioSource>();
  engineSound.clip = clips::EngineTone("motor", 30, 0.5f, 0.5f, kRate);
  engineSound.loop = true;
  engineSound.Play();

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ridcore-engine-" + std::to_string(getpid()) + ".wav");
  constexpr size_t kBlock = kRate / 20;  // 50 ms, as a device would pull it
  {
    WavWriter wav(file.string(), kChannels, kRate);
    std::vector<float> block(kBlock * kChannels);
    for (int i = 0; i < 40; ++i) {  // two seconds, idle to twice the revs
      engineSound.setPitch(1.0f + static_cast<float>(i) / 40.0f);
      audio.render(block.data(), kBlock, kChannels);
      wav.write(block.data(), kBlock);
    }
    EXPECT_EQ(wav.framesWritten(), 40 * kBlock);
  }

  std::string riff;
  const std::vector<int16_t> pcm = ReadPcm(file, riff);
  std::filesystem::remove(file);
  EXPECT_EQ(riff, "RIFFWAVE");
  ASSERT_EQ(pcm.size(), 40 * kBlock * kChannels);
  double sum = 0;
  int peak = 0, crossings = 0;
  for (size_t i = 0; i < pcm.size(); i += kChannels) {
    sum += static_cast<double>(pcm[i]) * pcm[i];
    peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    if (i >= kChannels && (pcm[i] >= 0) != (pcm[i - kChannels] >= 0)) ++crossings;
  }
  const double rms = std::sqrt(sum / static_cast<double>(pcm.size() / kChannels)) / 32768.0;
  EXPECT_GT(rms, 0.05) << "silent";
  EXPECT_LT(peak, 32767) << "clipped";
  // A 30-60 Hz note with its harmonics crosses zero far more often than
  // twice per cycle of the fundamental, and far less than noise would.
  EXPECT_GT(crossings, 2 * 30 * 2);
  EXPECT_LT(crossings, kRate);
  // Both channels carry it (a 2D source is centred).
  for (size_t i = 0; i < pcm.size(); i += kChannels) ASSERT_EQ(pcm[i], pcm[i + 1]) << "frame " << i / kChannels;
}

}  // namespace
