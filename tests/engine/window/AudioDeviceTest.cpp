#include "engine/window/AudioDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace engine {
namespace {

// SDL's disk driver stands in for a sound card: what the device plays goes
// to a file, as fast as the callback can run.
TEST(AudioDeviceTest, TheDevicePlaysWhatTheMixerRendered) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ridcore-audio-" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    AudioSettings settings;
    settings.deviceFrames = 256;
    settings.queuedFrames = 1024;
    AudioDevice device(settings);
    EXPECT_EQ(device.channels(), 2);
    EXPECT_EQ(device.sampleRate(), 48000);
    const auto mixer = [](float* out, int frames, int channels) {
      for (int i = 0; i < frames * channels; ++i) out[i] = 0.25f;
    };
    EXPECT_EQ(device.feed(mixer), 1024);
    // Bounded wait for the device thread to drain what was queued.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.stream().queuedFrames() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(device.stream().queuedFrames(), 0);
  }
  // Silence while nothing was queued, then every queued frame, in order.
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples(std::filesystem::file_size(file) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  const auto first = std::find(samples.begin(), samples.end(), 0.25f);
  ASSERT_NE(first, samples.end());
  EXPECT_TRUE(std::all_of(samples.begin(), first, [](float v) { return v == 0.0f; }));
  EXPECT_EQ(std::count(first, samples.end(), 0.25f), 2048);
  EXPECT_EQ(std::count(first, first + std::min<std::ptrdiff_t>(2048, samples.end() - first), 0.25f), 2048);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
