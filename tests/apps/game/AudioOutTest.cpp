// --audio-out: a headless run records the World's mixed sound to a WAV
// file. The bundled demo ride, recorded and measured from the file: the
// engine idles, its pitch climbs as the bike gathers speed, and falls back
// to the idle note once the throttle is let go.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ScriptedRun.h"
#include "apps/game/GameApp.h"
#include "apps/game/GameOptions.h"
#include "tests/engine/audio/SoundMeter.h"

namespace {

namespace fs = std::filesystem;

struct Wav {
  int channels = 0;
  int rate = 0;
  std::vector<float> mono;  // the channels averaged
};

Wav Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wav;
  uint16_t channels = 0;
  uint32_t rate = 0;
  std::memcpy(&channels, bytes.data() + 22, 2);
  std::memcpy(&rate, bytes.data() + 24, 4);
  wav.channels = channels;
  wav.rate = static_cast<int>(rate);
  const size_t count = (bytes.size() - 44) / 2;
  for (size_t i = 0; channels > 0 && i + channels <= count; i += channels) {
    float sum = 0;
    for (size_t c = 0; c < channels; ++c) {
      int16_t v = 0;
      std::memcpy(&v, bytes.data() + 44 + 2 * (i + c), 2);
      sum += static_cast<float>(v) / 32768.0f;
    }
    wav.mono.push_back(sum / static_cast<float>(channels));
  }
  return wav;
}

// The pitch of the stretch [from, to) seconds, measured at an eighth of the
// rate (block averages).
float PitchOver(const Wav& wav, double from, double to) {
  const int step = 8;
  const auto first = static_cast<size_t>(from * wav.rate);
  const size_t last = std::min(wav.mono.size(), static_cast<size_t>(to * wav.rate));
  std::vector<float> low;
  for (size_t i = first; i + step <= last; i += step) {
    float sum = 0;
    for (int k = 0; k < step; ++k) sum += wav.mono[i + static_cast<size_t>(k)];
    low.push_back(sum / step);
  }
  return soundtest::Pitch(low, wav.rate / step);
}

Ridcore::GameOptions DemoRide(const std::string& audioOut) {
  Ridcore::GameOptions options = Ridcore::gametest::ScriptedRun("BikeTest", "demo.drive");
  options.audioOut = audioOut;
  return options;
}

}  // namespace

TEST(AudioOutOptionTest, TakesAFile) {
  const Ridcore::ParsedOptions parsed = Ridcore::ParseGameOptions({"--headless", "--audio-out", "ride.wav"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(parsed.options.audioOut, "ride.wav");
  EXPECT_FALSE(Ridcore::ParseGameOptions({"--audio-out"}).error.empty());
  EXPECT_NE(Ridcore::GameUsage().find("--audio-out"), std::string::npos);
}

TEST(AudioOutTest, TheDemoRideRecordsAnEngineThatRevsWithTheRideAndIdlesAtRest) {
  const fs::path file = fs::temp_directory_path() / ("ridcore-ride-" + std::to_string(getpid()) + ".wav");
  Ridcore::GameApp app(DemoRide(file.string()));
  testing::internal::CaptureStdout();
  const int code = app.run();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
  const Wav wav = Read(file);
  fs::remove(file);
  ASSERT_EQ(wav.channels, 2);
  ASSERT_GT(wav.rate, 0);
  EXPECT_NEAR(static_cast<double>(wav.mono.size()) / wav.rate, app.world().time().time(), 0.1) << "the whole run";

  // The demo: throttle from 0.5 s, a let-go at 2.8-3.5 s, throttle to 10.5 s,
  // then the brake to a stop (nothing but idle), throttle again 14.5-19 s.
  EXPECT_NEAR(PitchOver(wav, 0.05, 0.45), 18, 2) << "idle before the throttle";
  const float pullingAway = PitchOver(wav, 1.0, 2.0);
  float top = 0;
  for (double s = 4; s < 10; s += 1) top = std::max(top, PitchOver(wav, s, s + 1));
  EXPECT_GT(pullingAway, 30);
  EXPECT_GT(top, 1.5f * pullingAway) << "revs climb with the speed";
  for (double s : {12.0, 13.0}) EXPECT_NEAR(PitchOver(wav, s, s + 1), 18, 2) << "idle again at " << s << " s";
  EXPECT_GT(PitchOver(wav, 17.5, 18.5), 1.2f * PitchOver(wav, 15, 16)) << "climbing again on the second run";
}

TEST(AudioOutTest, AFileThatCannotBeMadeStopsTheRunWithAnError) {
  Ridcore::GameApp app(DemoRide("/nonexistent-dir/ride.wav"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(app.run(), 2);
  testing::internal::GetCapturedStdout();
}
