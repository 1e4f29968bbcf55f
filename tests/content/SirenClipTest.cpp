// The siren's procedural two-tone sound.

#include <gtest/gtest.h>

#include <cmath>

#include "content/moto/SirenClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace {

// Upward zero crossings a second in frames [from, to).
float Pitch(const engine::AudioClip& clip, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (clip.sample(i - 1, 0) < 0 && clip.sample(i, 0) >= 0) ++crossings;
  }
  return static_cast<float>(crossings) * static_cast<float>(clip.frequency()) / static_cast<float>(to - from);
}

TEST(SirenClipTest, HighThenLowEachForItsTimeAndSeamlessWhenLooped) {
  struct Case {
    float high, low, tone;
  };
  for (const Case& c : {Case{960, 720, 0.5f}, Case{600, 450, 0.3f}}) {
    SCOPED_TRACE(c.high);
    const auto clip = Ridcore::SirenClip::TwoTone("Sirene", c.high, c.low, c.tone);
    ASSERT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 2 * c.tone, 0.005f);
    const size_t half = clip->frames() / 2;
    // Away from the change of tone, each half sings its own note.
    EXPECT_NEAR(Pitch(*clip, 0, half - 500), c.high, c.high * 0.02f);
    EXPECT_NEAR(Pitch(*clip, half + 500, clip->frames()), c.low, c.low * 0.02f);
    // No jump anywhere, the loop's seam included, larger than the wave's own steepest step.
    float steepest = 0, peak = 0;
    for (size_t i = 1; i < clip->frames(); ++i) {
      steepest = std::max(steepest, std::abs(clip->sample(i, 0) - clip->sample(i - 1, 0)));
      peak = std::max(peak, std::abs(clip->sample(i, 0)));
    }
    EXPECT_LE(std::abs(clip->sample(0, 0) - clip->sample(clip->frames() - 1, 0)), steepest);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
  }
}

TEST(SirenClipTest, EveryBikeOfAWorldSharesOneClip) {
  engine::World world;
  EXPECT_EQ(Ridcore::SirenClip::Shared(world), Ridcore::SirenClip::Shared(world));
  engine::World other;
  EXPECT_NE(Ridcore::SirenClip::Shared(world), Ridcore::SirenClip::Shared(other));
}

}  // namespace
