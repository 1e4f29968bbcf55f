#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MainMixer.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Root mean square over the half-open range from..to, with the end cut to the sample count. An
// empty range gives 0, so a check for silence means something only if the range holds samples.
float Rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, samples.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// Sources mixed on demand: the fixture turns headless rendering off and pulls itself.
struct AudioMixTest : ::testing::Test {
  World world;
  AudioSystem& audio = world.system<AudioSystem>();
  GameObject& go = world.CreateGameObject("Speaker");
  AudioSource& source = go.AddComponent<AudioSource>();

  void SetUp() override {
    // Playback should advance through render() alone, so that the frame counts in the tests are
    // exact.
    audio.setAutoRender(false);
    audio.setSampleRate(8000);
    // A sine with peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. At 8000 Hz one cycle is 20
    // frames, and 4000 frames are the whole clip.
    source.clip = clips::Tone("tone", 400, 0.5f, 0.5f, 8000);
    source.loop = true;
  }
  std::vector<float> render(size_t frames, int channels = 1) {
    // The 99 marks the buffer: a render that skipped samples or added to old contents would show
    // up as a huge RMS.
    std::vector<float> out(frames * static_cast<size_t>(channels), 99.0f);
    audio.render(out.data(), frames, channels);
    return out;
  }
};

}  // namespace

TEST_F(AudioMixTest, MixerVolumeAttenuatesTheRenderedSound) {
  auto mixer = std::make_shared<AudioMixer>("Main");
  auto music = mixer->AddGroup("Music");
  mixer->ExposeVolume("Volume", mixer->master());
  source.outputAudioMixerGroup = music;
  source.Play();
  const float full = Rms(render(4000));
  ASSERT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.01f);

  struct Case {
    float decibels, gain;
  };
  // Gain is 10^(dB / 20), so -6.0206 dB halves the sound and -20 dB leaves a tenth.
  for (const Case& c : {Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{0, 1}, Case{-80, 0}, Case{-200, 0}}) {
    ASSERT_TRUE(mixer->SetFloat("Volume", c.decibels));
    source.Play();
    EXPECT_NEAR(Rms(render(4000)), full * c.gain, 0.002f) << c.decibels << " dB";
  }
  float readBack = 1;
  EXPECT_TRUE(mixer->GetFloat("Volume", readBack));
  EXPECT_FLOAT_EQ(readBack, -80.0f) << "stored clamped to the silent floor";

  // Groups multiply down the tree.
  mixer->SetFloat("Volume", -6.0206f);
  music->setVolumeDecibels(-6.0206f);
  source.Play();
  // Half on the master times half on the music group leaves a quarter.
  EXPECT_NEAR(Rms(render(4000)), full * 0.25f, 0.002f);
  EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0));
}

TEST_F(AudioMixTest, TheMainMixersVolumeScalesEverySourceOnce) {
  source.Play();
  const float full = Rms(render(4000));
  auto own = std::make_shared<AudioMixer>("Own");
  auto ownGroup = own->AddGroup("Efeitos");
  AudioMixer& main = MainMixer::of(world);
  auto mainGroup = main.AddGroup("Motor");
  ASSERT_TRUE(main.SetFloat(MainMixer::kVolumeParameter, -20));
  struct Case {
    const char* routing;
    std::shared_ptr<AudioMixerGroup> group;
  };
  for (const Case& c : {Case{"no group", nullptr}, Case{"a group of another mixer", ownGroup},
                        Case{"a group of the main mixer (not twice)", mainGroup}}) {
    source.outputAudioMixerGroup = c.group;
    source.Play();
    EXPECT_NEAR(Rms(render(4000)), full * 0.1f, 0.002f) << c.routing;
  }
  EXPECT_EQ(&MainMixer::of(world), &MainMixer::of(world)) << "one per World";
  World other;
  float otherVolume = 1;
  ASSERT_TRUE(MainMixer::of(other).GetFloat(MainMixer::kVolumeParameter, otherVolume));
  EXPECT_EQ(otherVolume, 0) << "nothing shared between Worlds";
}

TEST_F(AudioMixTest, LoopedSourceRendersContinuouslyAndAStoppedOneIsSilent) {
  source.clip = clips::Tone("short", 400, 0.01f, 0.5f, 8000);  // 80 frames
  source.Play();
  const std::vector<float> out = render(8000);
  // Each block is one full pass of the clip, so a gap at the loop seam would lower the RMS of a
  // block.
  for (size_t block = 0; block < 100; ++block) {
    ASSERT_GT(Rms(out, block * 80, (block + 1) * 80), 0.3f) << "10 ms block " << block;
  }
  source.Stop();
  EXPECT_EQ(Rms(render(800)), 0.0f);
}

TEST_F(AudioMixTest, UnloopedSourceFallsSilentAtTheClipEnd) {
  source.loop = false;
  source.clip = clips::Tone("short", 400, 0.05f, 0.5f, 8000);  // 400 frames
  source.Play();
  const std::vector<float> out = render(800);
  EXPECT_GT(Rms(out, 0, 400), 0.3f);
  // Starts two frames after the clip's 400, which leaves a little room at the cut.
  EXPECT_EQ(Rms(out, 402), 0.0f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioMixTest, PitchChangesThePlaybackRate) {
  source.loop = false;
  source.clip = clips::Tone("one second", 100, 1.0f, 0.5f, 8000);
  source.setPitch(2.0f);
  source.Play();
  // At pitch 2 these frames use 7800 of the clip's 8000; the next 200 take it past the end.
  render(3900);
  EXPECT_TRUE(source.isPlaying());
  render(200);
  EXPECT_FALSE(source.isPlaying()) << "twice as fast: over after half a second";
}

// The clip is 4000 frames long, so 4100 must finish it. A mixer that skipped silent sources
// altogether would leave it playing.
TEST_F(AudioMixTest, SilentSourcesStillAdvance) {
  source.loop = false;
  source.setVolume(0);
  source.Play();
  const std::vector<float> out = render(4100);
  EXPECT_EQ(Rms(out), 0.0f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioMixTest, SpatialSourceFadesWithDistanceAndPansToItsSide) {
  auto& ears = world.CreateGameObject("Ears").AddComponent<AudioListener>();
  source.setSpatialBlend(1);
  source.minDistance = 1;
  source.Play();

  go.transform().setPosition(Vec3(0, 0, 1));  // straight ahead, inside minDistance
  const float near = Rms(render(4000));
  EXPECT_NEAR(near, 0.5f / std::sqrt(2.0f), 0.01f);
  go.transform().setPosition(Vec3(0, 0, 10));
  // Loudness falls as minDistance / distance, here 1 / 10.
  EXPECT_NEAR(Rms(render(4000)), near * 0.1f, 0.002f);
  go.transform().setPosition(Vec3(0, 0, 600));
  EXPECT_EQ(Rms(render(4000)), 0.0f) << "beyond maxDistance";

  ears.transform().setRotation(math::Euler(0, -90, 0));  // the source is now on the listener's right
  go.transform().setPosition(Vec3(0, 0, 1));
  std::vector<float> stereo = render(4000, 2);
  std::vector<float> left, right;
  // Stereo frames are interleaved, left sample first.
  for (size_t i = 0; i < stereo.size(); i += 2) {
    left.push_back(stereo[i]);
    right.push_back(stereo[i + 1]);
  }
  EXPECT_LT(Rms(left), 0.01f);
  EXPECT_GT(Rms(right), near);
}

// Every source enabled without a group, the fixture's and one added while
// the World runs, plays through the main mixer's default group, so the
// options' "Volume" reaches it; a source given its own group keeps it.
TEST_F(AudioMixTest, SourcesWithoutAGroupAreRoutedToTheMainMixersDefaultGroup) {
  const std::shared_ptr<AudioMixerGroup> defaults = MainMixer::defaultGroupOf(world);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults, MainMixer::of(world).FindGroup(MainMixer::kDefaultGroup));
  EXPECT_EQ(defaults->parent(), MainMixer::of(world).master());
  EXPECT_EQ(source.outputAudioMixerGroup, defaults);

  world.step(0.02);
  GameObject& later = world.CreateGameObject("Added later");
  later.SetActive(false);
  auto& added = later.AddComponent<AudioSource>();
  auto own = std::make_shared<AudioMixer>("Own")->AddGroup("Own");
  auto& routed = later.AddComponent<AudioSource>();
  routed.outputAudioMixerGroup = own;
  later.SetActive(true);
  EXPECT_EQ(added.outputAudioMixerGroup, defaults);
  EXPECT_EQ(routed.outputAudioMixerGroup, own);

  source.Play();
  const float full = Rms(render(4000));
  MainMixer::of(world).SetFloat(MainMixer::kVolumeParameter, -20);
  source.Play();
  EXPECT_NEAR(Rms(render(4000)), full * 0.1f, 0.002f);
}

// A looped source out of hearing keeps time with one that is heard, so it
// comes back in where it would be.
TEST_F(AudioMixTest, AnInaudibleLoopedSourceKeepsTime) {
  world.CreateGameObject("Ears").AddComponent<AudioListener>();
  GameObject& farObject = world.CreateGameObject("Far");
  auto& far = farObject.AddComponent<AudioSource>();
  for (AudioSource* s : {&source, &far}) {
    s->clip = clips::Tone("tone", 400, 0.37f, 0.5f, 8000);
    s->loop = true;
    s->setSpatialBlend(1);
    s->Play();
  }
  go.transform().setPosition({0, 0, 1});
  farObject.transform().setPosition({0, 0, 1000});
  render(4000);
  render(3000);
  EXPECT_TRUE(far.isPlaying());
  EXPECT_NEAR(far.time(), source.time(), 1e-4f);
  EXPECT_NEAR(far.time(), std::fmod(7000 / 8000.0f, 0.37f), 1e-3f) << "wrapped, not stopped";
}
