// The bike's engine as the World's mixer renders it on the bike test ground,
// measured from the rendered samples: its pitch follows the ride, the idle,
// decelerating and cut sounds come at their moments, and another bike's
// engine fades with its distance from the listener.

#include <gtest/gtest.h>

#include <vector>

#include "BikeScene.h"
#include "content/GameContent.h"
#include "content/moto/BikeSound.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/BikeTestScene.h"
#include "content/scenes/RidingScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/SceneIds.h"
#include "game/common/Tags.h"
#include "game/moto/AudioSystem.h"
#include "tests/engine/audio/SoundMeter.h"

namespace {

using namespace engine;
using Ridcore::ControlPad;
using soundtest::Pitch;
using soundtest::Rms;

constexpr int kRate = 8000;

// The bike test ground with the mix of every frame kept, mono at 8 kHz.
struct Ride {
  std::vector<float> mix;
  mototest::BikeScene scene{{.beforeLoad = [this](World& world) {
    auto& audio = world.system<engine::AudioSystem>();
    audio.setSampleRate(kRate);
    audio.outputChannels = 1;
    audio.output = [this](const float* samples, size_t frames, int) {
      mix.insert(mix.end(), samples, samples + frames);
    };
  }}};
  Ridcore::AudioSystem& sound = *scene.bike().GetComponentInChildren<Ridcore::AudioSystem>();

  // Runs `seconds` and returns the pitch and loudness of what was rendered meanwhile.
  struct Heard {
    float pitch, rms;
  };
  Heard listen(double seconds) {
    const size_t from = mix.size();
    scene.run(seconds);
    const std::vector<float> stretch(mix.begin() + static_cast<long>(from), mix.end());
    return {Pitch(stretch, kRate), Rms(stretch)};
  }
};

TEST(EngineSoundRideTest, ThePitchRisesWithSpeedAndTheIdleAndDeceleratingSoundsComeAtTheirMoments) {
  Ride ride;
  const Ride::Heard idle = ride.listen(0.5);
  EXPECT_TRUE(ride.sound.parado->isPlaying());
  EXPECT_GT(idle.rms, 0.02f) << "the idle sound is heard at rest";
  EXPECT_NEAR(idle.pitch, 18, 2) << "the idle tick-over";

  ASSERT_TRUE(ride.scene.pad().press(ControlPad::Control::Throttle));
  ride.scene.run(0.5);  // the pitch rises from its start
  struct Sample {
    float speed, pitch;
  };
  std::vector<Sample> heard;
  for (int i = 0; i < 24; ++i) {
    const Ride::Heard h = ride.listen(0.25);
    heard.push_back({ride.scene.speed(), h.pitch});
  }
  ASSERT_GT(heard.back().speed, 20) << "the ride got fast";
  EXPECT_FALSE(ride.sound.parado->isPlaying()) << "no idle sound while accelerating";
  // The note's pitch follows the speed: at 20 m/s and more it is well above
  // what it was near 5 m/s, and it never drops by more than a gear shift's
  // step between neighbouring stretches.
  float slow = 0, fast = 0;
  for (const Sample& s : heard) {
    if (slow == 0 && s.speed > 4) slow = s.pitch;
    if (s.speed > 20) fast = std::max(fast, s.pitch);
  }
  ASSERT_GT(slow, 40) << "above the idle note";
  EXPECT_GT(fast, 1.6f * slow);
  for (size_t i = 1; i < heard.size(); ++i) {
    EXPECT_GT(heard[i].pitch, 0.8f * heard[i - 1].pitch) << "stretch " << i << " at " << heard[i].speed << " m/s";
  }

  ASSERT_TRUE(ride.scene.pad().release(ControlPad::Control::Throttle));
  const Ride::Heard letGo = ride.listen(0.25);
  EXPECT_TRUE(ride.sound.reduzindo->isPlaying());
  EXPECT_GT(letGo.pitch, 60) << "the revs fall from high";
  ride.scene.run(1.6);
  const Ride::Heard after = ride.listen(0.5);
  EXPECT_FALSE(ride.sound.reduzindo->isPlaying());
  EXPECT_TRUE(ride.sound.parado->isPlaying()) << "idle once the decelerating sound ended";
  EXPECT_NEAR(after.pitch, 18, 2);
}

TEST(EngineSoundRideTest, HoldingCutPlaysTheLimiterInPlaceOfTheAcceleratingSound) {
  Ride ride;
  ride.scene.run(0.3);
  ASSERT_TRUE(ride.scene.pad().press(ControlPad::Control::Throttle));
  ride.scene.run(1);
  ASSERT_TRUE(ride.scene.pad().press(ControlPad::Control::Cut));
  ride.scene.run(0.1);
  EXPECT_TRUE(ride.sound.corte->isPlaying());
  EXPECT_FALSE(ride.sound.acelerando->isPlaying());

  // High revs, cut about eleven times a second: 10 ms stretches fall silent
  // in a share of every cut period.
  const size_t from = ride.mix.size();
  ride.scene.run(1);
  const std::vector<float> stretch(ride.mix.begin() + static_cast<long>(from), ride.mix.end());
  EXPECT_NEAR(Pitch(stretch, kRate, 40, 400), 125, 8);
  const size_t block = kRate / 100;
  int quiet = 0, loud = 0, cuts = 0;
  bool wasQuiet = false;
  for (size_t i = 0; i + block <= stretch.size(); i += block) {
    const bool isQuiet = Rms(stretch, i, i + block) < 0.01f;
    quiet += isQuiet;
    loud += !isQuiet;
    if (isQuiet && !wasQuiet) ++cuts;
    wasQuiet = isQuiet;
  }
  EXPECT_GE(cuts, 8);
  EXPECT_LE(cuts, 13);
  EXPECT_GT(loud, 2 * quiet);

  ASSERT_TRUE(ride.scene.pad().release(ControlPad::Control::Cut));
  ride.scene.run(0.1);
  EXPECT_FALSE(ride.sound.corte->isPlaying());
  EXPECT_TRUE(ride.sound.acelerando->isPlaying()) << "the throttle is still held";
}

// A second bike idles at a distance ahead of the listener (the chase camera):
// its engine is quieter the further it stands, and beyond the sources' far
// distance it is not heard at all.
TEST(EngineSoundRideTest, AnotherBikesEngineIsQuieterWithDistance) {
  Ride ride;
  // Only the other bike sounds: the ridden one's sources are muted.
  for (AudioSource* s : ride.scene.bike().gameObject().GetComponentsInChildren<AudioSource>()) s->mute = true;
  const Vec3 ears = ride.scene.world().FindWithTag("MainCamera")->transform().position();
  GameObject* other =
      ride.scene.world().Instantiate(Ridcore::MotoTemplates::kSportBike, {40, 0.32f, 0}, math::kIdentity);
  ASSERT_NE(other, nullptr);
  auto* otherSound = other->GetComponentInChildren<Ridcore::AudioSystem>();
  Rigidbody& otherBody = *other->GetComponent<Rigidbody>();
  otherBody.setIsKinematic(true);
  ride.scene.run(0.3);
  ASSERT_TRUE(otherSound->parado->isPlaying());

  float previous = 1;
  for (float distance : {10.0f, 20.0f, 40.0f, 80.0f}) {
    // Held in place beside the ears, on the ground.
    otherBody.setPosition({ears.x + distance, 0.32f, ears.z});
    const float rms = ride.listen(0.5).rms;
    EXPECT_LT(rms, 0.75f * previous) << distance << " m";
    EXPECT_GT(rms, 0) << distance << " m";
    previous = rms;
  }
  otherBody.setPosition({ears.x + Ridcore::BikeSound::kFarDistance + 20, 0.32f, ears.z});
  EXPECT_LT(ride.listen(0.5).rms, 1e-4f) << "beyond the far distance";
}

// Every scene that rides hears through its main camera: one enabled
// listener, on the object tagged "MainCamera".
TEST(EngineSoundRideTest, EveryRidingSceneHasItsListenerOnTheMainCamera) {
  struct Case {
    const char* scene;  // empty: the riding scene, by number
  };
  for (const Case& c : {Case{Ridcore::BikeTestScene::kName}, Case{Ridcore::SceneIds::kPlayByName}, Case{""}}) {
    World world;
    Ridcore::RegisterGameContent(world, {});
    if (*c.scene) {
      world.scenes().LoadScene(c.scene);
    } else {
      world.scenes().LoadScene(Ridcore::RidingScene::kBuildIndex);
    }
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    const std::string name = world.scenes().activeScene()->name();
    const std::vector<AudioListener*> listeners = world.FindObjectsOfType<AudioListener>();
    ASSERT_EQ(listeners.size(), 1u) << name;
    EXPECT_TRUE(listeners[0]->isActiveAndEnabled()) << name;
    EXPECT_EQ(listeners[0]->gameObject().tag(), Ridcore::Tags::kMainCamera) << name;
  }
}

}  // namespace
