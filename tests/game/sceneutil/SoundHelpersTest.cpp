// The sound helpers: volumes by distance (as the mixer renders them), clip
// rotation on trigger entries, press and release sounds, rest sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/sceneutil/ButtonSound.h"
#include "game/sceneutil/MotoAudioTrigger.h"
#include "game/sceneutil/ObjectSound.h"
#include "game/sceneutil/SoundScript.h"
#include "tests/game/sceneutil/Stage.h"

namespace {

using Ridcore::testing::Stage;
using namespace Ridcore;

// Peak of the mixer's next rendered block.
float RenderedPeak(engine::World& world) {
  // Two channels of 4800 frames make 9600 samples; the peak is taken over both channels together.
  std::vector<float> out(2 * 4800);
  world.system<engine::AudioSystem>().render(out.data(), 4800, 2);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  return peak;
}

// The expected volumes follow from the distance d in metres: the script gives 1 - d / 10, not
// below 0, and the trigger gives 1 - 0.9 * d / 10, not below 0.1. At 2.5 m that is 0.75 and 0.775.
struct VolumeCase {
  const char* name;
  float distance;
  float scriptVolume;   // SoundScript, 10 m
  float triggerVolume;  // MotoAudioTrigger, 1 down to 0.1 over 10 m
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class SoundVolumes : public ::testing::TestWithParam<VolumeCase> {};

// Two objects carry the tag, one at the case's distance and one at 100 m. Measuring to the far one
// would give 0 and 0.1, so the cases within 10 m show that the nearest counts.
TEST_P(SoundVolumes, TheNearestTaggedObjectSetsTheVolume) {
  const VolumeCase& c = GetParam();
  Stage stage;
  stage.world->system<engine::AudioSystem>().setAutoRender(false);
  stage.object("Ouvinte").AddComponent<engine::AudioListener>();
  engine::GameObject& bike = stage.object("Moto");
  bike.setTag("Player");
  bike.transform().setPosition({c.distance, 0, 0});
  stage.object("Longe").setTag("Player");
  stage.world->Find("Longe")->transform().setPosition({100, 0, 0});

  engine::GameObject& speaker = stage.object("Alto-falante");
  auto& source = speaker.AddComponent<engine::AudioSource>();
  // The last check compares the rendered peak with the volume directly, which holds only for a
  // clip that itself peaks at 1.
  source.clip = engine::clips::Tone("tom", 440, 1, 1.0f);
  source.loop = true;
  auto& script = speaker.AddComponent<SoundScript>();
  script.targetTags = {"Player"};
  script.soundSource = speaker.transform();

  engine::GameObject& gate = stage.object("Portao");
  auto& trigger = gate.AddComponent<MotoAudioTrigger>();
  trigger.targetTags = {"Player"};

  stage.frames();
  EXPECT_NEAR(source.volume(), c.scriptVolume, 1e-4);
  // The test gives the gate no AudioSource; the trigger component brings one, which is there once
  // a frame has run.
  EXPECT_NEAR(gate.GetComponent<engine::AudioSource>()->volume(), c.triggerVolume, 1e-4);
  source.Play();
  EXPECT_NEAR(RenderedPeak(*stage.world), c.scriptVolume, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Distances, SoundVolumes,
                         ::testing::Values(VolumeCase{"AtThePoint", 0, 1, 1}, VolumeCase{"TwoAndAHalf", 2.5f, 0.75f, 0.775f},
                                           VolumeCase{"Five", 5, 0.5f, 0.55f}, VolumeCase{"Twelve", 12, 0, 0.1f},
                                           VolumeCase{"Twenty", 20, 0, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundHelpers, NoTaggedObjectKeepsTheVolumeAndZeroRangesStayDefined) {
  Stage stage;
  engine::GameObject& gate = stage.object("Portao");
  auto& trigger = gate.AddComponent<MotoAudioTrigger>();
  trigger.targetTags = {"Player"};
  stage.frames();
  auto& source = *gate.GetComponent<engine::AudioSource>();
  // 0.4 is neither of the trigger's end values, 1 and 0.1, so a volume rewritten without a target
  // would show.
  source.setVolume(0.4f);
  stage.frames();
  EXPECT_FLOAT_EQ(source.volume(), 0.4f);

  // With a range of 0, distance over range is 0 / 0 at the point itself. The helpers settle it
  // differently: the trigger falls to its minimum, while the script is at full volume at distance
  // 0 and silent beyond it.
  trigger.detectionRadius = 0;
  EXPECT_FLOAT_EQ(trigger.volumeAt(0), trigger.minVolume);
  EXPECT_FLOAT_EQ(SoundScript::VolumeAt(0, 0), 1);
  EXPECT_FLOAT_EQ(SoundScript::VolumeAt(1, 0), 0);
  EXPECT_FALSE(std::isnan(SoundScript::VolumeAt(0, 0)));
}

TEST(SoundHelpers, EachTaggedEntryPlaysTheNextClip) {
  Stage stage;
  engine::GameObject& gate = stage.object("Portao");
  auto& trigger = gate.AddComponent<MotoAudioTrigger>();
  trigger.targetTags = {"Player"};
  // Three clips against four entries: the fourth entry must wrap around to clip 0.
  for (int i = 0; i < 3; ++i) trigger.audioClips.push_back(engine::clips::Tone("c" + std::to_string(i), 200.0f + i, 0.1f));
  engine::GameObject& bike = stage.object("Moto");
  bike.setTag("Player");
  auto& collider = bike.AddComponent<engine::BoxCollider>();
  stage.frames();
  std::vector<const engine::AudioClip*> played;
  for (int i = 0; i < 4; ++i) {
    trigger.OnTriggerEnter(collider);
    trigger.OnTriggerEnter(collider);  // while inside: nothing more
    // Read after the repeated entry, so a rotation on that call would already show as the wrong
    // clip.
    played.push_back(gate.GetComponent<engine::AudioSource>()->clip.get());
    // The exit ends the visit; without it the next round's entry would count as still inside and
    // keep the clip.
    trigger.OnTriggerExit(collider);
  }
  EXPECT_EQ(played[0], trigger.audioClips[0].get());
  EXPECT_EQ(played[1], trigger.audioClips[1].get());
  EXPECT_EQ(played[2], trigger.audioClips[2].get());
  EXPECT_EQ(played[3], trigger.audioClips[0].get());
}

TEST(SoundHelpers, TheReleaseSoundCutsThePressSound) {
  Stage stage;
  auto& press = stage.object("Aperta").AddComponent<engine::AudioSource>();
  auto& release = stage.object("Solta").AddComponent<engine::AudioSource>();
  press.clip = engine::clips::Click("clique");
  release.clip = engine::clips::Click("solta");
  auto& sounds = stage.add<ButtonSound>();
  sounds.buttonPressSound = press;
  sounds.buttonReleaseSound = release;
  sounds.PlayButtonPressSound();
  EXPECT_TRUE(press.isPlaying());
  // No frame runs between the two calls, so it is the release call that stops the press sound.
  sounds.PlayButtonReleaseSound();
  EXPECT_FALSE(press.isPlaying());
  EXPECT_TRUE(release.isPlaying());
}

TEST(SoundHelpers, ABodyAtExactlyTheThresholdCountsAsAtRest) {
  Stage stage;
  engine::GameObject& crate = stage.object("Caixa");
  crate.AddComponent<engine::BoxCollider>();
  auto& body = crate.AddComponent<engine::Rigidbody>();
  // Earth gravity would add about 0.2 m/s in one 0.02 s frame, which alone would carry the body
  // past the threshold of 0.1.
  body.setUseGravity(false);
  auto& source = crate.AddComponent<engine::AudioSource>();
  source.clip = engine::clips::Tone("parado", 300, 1);
  auto& sound = crate.AddComponent<ObjectSound>();
  sound.objectAudioSource = source;
  sound.objectRigidbody = body;
  stage.frames();
  body.setVelocity({0.1f, 0, 0});
  stage.frames();
  EXPECT_TRUE(sound.isObjectStopped);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume(), 0.5f);
  // Well above the threshold: one frame must both clear the flag and stop the sound that was
  // playing.
  body.setVelocity({3, 0, 0});
  stage.frames();
  EXPECT_FALSE(sound.isObjectStopped);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
