// MotoSound's pitch and volume rules on a small stage: a bike whose
// controller is switched off (the case writes its throttle, gear, position
// in the gear, air state and body speed) and a child with the source.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoSound.h"

namespace {

using namespace engine;
using Ridcore::ControladorDaMoto;
using Ridcore::MotoSound;

struct Bike {
  GameObject* root = nullptr;
  ControladorDaMoto* controller = nullptr;
  Rigidbody* body = nullptr;
};

struct Stage {
  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  Stage() {
    world.log().addSink(log);
    world.system<PhysicsWorld>();
  }
  Bike bike(const char* name) {
    Bike b;
    b.root = &world.CreateGameObject(name);
    b.body = &b.root->AddComponent<Rigidbody>();
    b.body->setUseGravity(false);
    b.controller = &b.root->AddComponent<ControladorDaMoto>();
    b.controller->setEnabled(false);
    b.controller->rb.reset(b.body);
    return b;
  }
  // A source with MotoSound on `parent` (none: outside any bike).
  MotoSound& sound(GameObject* parent) {
    GameObject& object = world.CreateGameObject("Som", parent ? &parent->transform() : nullptr);
    auto& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    auto& sound = object.AddComponent<MotoSound>();
    sound.engineRPM = AnimationCurve::Linear(0, 0, 2, 1);  // rpm(x) = x / 2
    return sound;
  }
};

struct State {
  float throttle;
  bool airborne;
  int gear;
  float ratio;
  float speed;
};

void Apply(const Bike& bike, const State& s) {
  bike.controller->rawCustomAccelerationAxis = s.throttle;
  bike.controller->isAirborne = s.airborne;
  bike.controller->engineSettings.currentGear = s.gear;
  bike.controller->engineSettings.gearRatio = s.ratio;
  bike.body->setVelocity({0, 0, s.speed});
}

// With frame time x EngineFlow >= 1 every target is reached in one frame.
TEST(MotoSoundTest, EachRideStateAimsAtItsPitchAndVolume) {
  struct Case {
    const char* name;
    State state;
    float pitch, volume;
  };
  const std::vector<Case> cases = {
      {"driving: rpm(ratio + 0.1 gear) + 1 + 0.05 speed", {2, false, 3, 0.5f, 10}, 0.4f + 1 + 0.5f, 1},
      {"driving in the clutch pause (gear 0)", {2, false, 0, 0.8f, 4}, 0.4f + 1 + 0.2f, 1},
      {"driving fast: the source's range holds the pitch", {2, false, 6, 1, 60}, 3, 1},
      {"airborne at full throttle: not the driving pitch", {2, true, 3, 0.5f, 10}, 1.5f + 0.6f + 0.5f, 0.5f},
      {"coasting", {0, false, 3, 0.5f, 10}, 1 + 0.6f, 0.5f},
      {"braking", {-2, false, 2, 0.5f, 10}, 1 + 0.4f, 0.5f},
  };
  for (const Case& c : cases) {
    Stage stage;
    Bike bike = stage.bike("Moto");
    MotoSound& sound = stage.sound(bike.root);
    sound.EngineFlow = 100;
    Apply(bike, c.state);
    stage.world.step(0.02);
    stage.world.step(0.02);
    const AudioSource& source = *sound.audioSource;
    EXPECT_NEAR(source.pitch(), c.pitch, 1e-4f) << c.name;
    EXPECT_NEAR(source.volume(), c.volume, 1e-4f) << c.name;
  }
}

// The first driving frame blends from prevPitch 0; after an airborne
// stretch driving blends again from the last driving pitch, not from the
// pitch the air left on the source.
TEST(MotoSoundTest, DrivingBlendsFromTheLastDrivingPitch) {
  Stage stage;
  Bike bike = stage.bike("Moto");
  MotoSound& sound = stage.sound(bike.root);
  const State driving{2, false, 1, 0.5f, 10};  // aims at 0.3 + 1 + 0.5 = 1.8
  Apply(bike, driving);
  stage.world.step(0.0);  // components start; no time passes, the pitch holds prevPitch 0
  stage.world.step(0.1);  // t = 0.1
  EXPECT_NEAR(sound.audioSource->pitch(), 0.18f, 1e-3f) << "a tenth of the way from 0";
  EXPECT_NEAR(sound.prevPitch, 0.18f, 1e-3f);
  Apply(bike, {2, true, 1, 0.5f, 10});  // in the air: aims at 1.5 + 0.2 + 0.5 = 2.2
  stage.world.step(0.1);
  EXPECT_NEAR(sound.audioSource->pitch(), 0.18f + (2.2f - 0.18f) * 0.1f, 1e-3f);
  EXPECT_NEAR(sound.prevPitch, 0.18f, 1e-3f) << "only driving writes it";
  Apply(bike, driving);
  stage.world.step(0.1);
  EXPECT_NEAR(sound.audioSource->pitch(), 0.18f + (1.8f - 0.18f) * 0.1f, 1e-3f);
}

// Each bike's sound follows its own bike, not the first one found; a sound
// outside any bike follows the bike this peer rides, once there is one.
TEST(MotoSoundTest, ASoundFollowsItsOwnBikeOrTheLocalOne) {
  Stage stage;
  Bike first = stage.bike("Primeira");
  Bike second = stage.bike("Segunda");
  MotoSound& onSecond = stage.sound(second.root);
  MotoSound& loose = stage.sound(nullptr);
  stage.world.step(0.02);
  EXPECT_EQ(onSecond.ControladorDaMoto.get(), second.controller);
  EXPECT_EQ(loose.ControladorDaMoto.get(), first.controller) << "the first bike simulated here";

  Stage empty;
  MotoSound& alone = empty.sound(nullptr);
  empty.world.step(0.02);
  empty.world.step(0.02);
  EXPECT_EQ(empty.log->count("nenhuma moto"), 1u) << "logged once, no crash";
  Bike late = empty.bike("Chegou");
  empty.world.step(0.02);
  EXPECT_EQ(alone.ControladorDaMoto.get(), late.controller);
}

}  // namespace
