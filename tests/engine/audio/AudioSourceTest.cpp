/*
 * Tests the audio source's own state: clamped settings, play and stop, and starting on wake.
 * Nothing is rendered by hand here; stepping the world moves playback forward, so the tests read
 * time() and isPlaying() after steps of known length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct AudioSourceTest : ::testing::Test {
  World world;
  GameObject& go = world.CreateGameObject("Engine");
  AudioSource& source = go.AddComponent<AudioSource>();
};

}  // namespace

TEST_F(AudioSourceTest, PitchIsClampedAndReadBack) {
  struct Case {
    float set, readBack;
  };
  // The order matters: the NaN and infinity cases expect 0 because the case before them set 0.
  // Infinity is ignored too, not clamped to 3.
  for (const Case& c : {Case{1.5f, 1.5f}, Case{5.0f, 3.0f}, Case{-7.0f, -3.0f}, Case{0.0f, 0.0f},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        Case{std::numeric_limits<float>::infinity(), 0.0f}}) {
    source.setPitch(c.set);
    EXPECT_FLOAT_EQ(source.pitch(), c.readBack) << "set " << c.set;  // non-finite keeps the previous value
  }
}

TEST_F(AudioSourceTest, VolumeAndSpatialBlendStayInRange) {
  source.setVolume(1.7f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  source.setVolume(-0.2f);
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
  source.setSpatialBlend(2.0f);
  EXPECT_FLOAT_EQ(source.spatialBlend(), 1.0f);
}

TEST_F(AudioSourceTest, PlayRestartsAndAClipThatIsNotLoopedEndsByItself) {
  source.clip = clips::Tone("beep", 440, 0.1f);
  source.Play();
  world.step(0.05);  // headless playback advances with real time
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.05f, 0.002f);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f) << "play restarts a playing source";
  // Only 0.08 s into the 0.1 s tone after the restart; without the restart it would be at 0.13 s
  // and over.
  world.step(0.08);
  EXPECT_TRUE(source.isPlaying());
  world.step(0.05);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  // Half a second, five times the clip's length.
  for (int i = 0; i < 10; ++i) world.step(0.05);
  EXPECT_TRUE(source.isPlaying()) << "a looped clip goes on";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  for (bool playOnAwake : {true, false}) {
    AudioSource* built = nullptr;
    {
      // The source wakes when the scope closes. Without the scope it would wake before its clip
      // and playOnAwake were set.
      World::BuildScope scope(world);  // fields set before the source wakes, as templates do
      built = &world.CreateGameObject("Siren").AddComponent<AudioSource>();
      built->clip = clips::Siren("siren", 600, 900, 1.0f);
      built->playOnAwake = playOnAwake;
      built->loop = true;
    }
    EXPECT_EQ(built->isPlaying(), playOnAwake);
    built->gameObject().SetActive(false);
    EXPECT_FALSE(built->isPlaying());
    built->gameObject().SetActive(true);
    // Enabling again counts like waking: the source restarts if playOnAwake is set and otherwise
    // stays silent.
    EXPECT_EQ(built->isPlaying(), playOnAwake);
  }
}
