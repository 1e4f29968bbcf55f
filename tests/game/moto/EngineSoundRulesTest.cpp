// The engine sound's switching rules on a small stage: a bike root with the
// crash component, its sound child with four short sources, and three
// buttons held or let go the way a finger does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/AudioSystem.h"
#include "game/moto/MobileButtonHandler.h"
#include "game/moto/MotoRagdoll.h"

namespace {

using namespace engine;
using Ridcore::MobileButtonHandler;

constexpr double kFrame = 1.0 / 60.0;

struct Stage {
  World world;
  GameObject& root = world.CreateGameObject("Moto");
  Ridcore::MotoRagdoll& crash = root.AddComponent<Ridcore::MotoRagdoll>();
  GameObject& child = world.CreateGameObject("Som", &root.transform());
  Ridcore::AudioSystem& sound = child.AddComponent<Ridcore::AudioSystem>();
  AudioSource& acelerando = source("acelerando", true, 1.0f);
  // Short, so that it ends within a test.
  AudioSource& reduzindo = source("reduzindo", false, 0.1f);
  AudioSource& parado = source("parado", true, 1.0f);
  AudioSource& corte = source("corte", true, 1.0f);
  MobileButtonHandler& forward = button("Acelerar");
  MobileButtonHandler& cut = button("Corte");
  MobileButtonHandler& wheelie = button("Acelerar2");
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();

  Stage() {
    world.log().addSink(log);
    world.system<PhysicsWorld>();
    root.AddComponent<Rigidbody>().setUseGravity(false);
    sound.acelerando.reset(&acelerando);
    sound.reduzindo.reset(&reduzindo);
    sound.parado.reset(&parado);
    sound.corte.reset(&corte);
    sound.forwardBtn.reset(&forward);
    sound.corteBtn.reset(&cut);
    sound.wheelieBtn.reset(&wheelie);
  }
  AudioSource& source(const char* name, bool loop, float seconds) {
    auto& s = child.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.loop = loop;
    s.clip = clips::Tone(name, 100, seconds);
    return s;
  }
  MobileButtonHandler& button(const char* name) {
    auto& b = world.CreateGameObject(name).AddComponent<MobileButtonHandler>();
    b.direction = 1;
    return b;
  }
  // A finger on the button: `value` stays there until the finger lifts (hold(b, 0)).
  static void hold(MobileButtonHandler& b, int value) {
    b.stop = value != 0;
    b.buttonPressed = value;
  }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) world.step(kFrame);
  }
  std::string playing() const {
    std::string out;
    const std::pair<const AudioSource*, char> sources[] = {
        {&acelerando, 'A'}, {&reduzindo, 'R'}, {&parado, 'P'}, {&corte, 'C'}};
    for (const auto& [s, letter] : sources) {
      if (s->isPlaying()) out += letter;
    }
    return out.empty() ? "-" : out;
  }
};

// One step of a case: the three buttons' values (finger lifted at 0), the
// rider fallen or not, frames to run, then what plays: A accelerating,
// R decelerating, P idle, C cut ("-" nothing).
struct Step {
  int forward, cut, wheelie;
  bool fallen;
  int frames;
  const char* expect;
};
struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST(EngineSoundRulesTest, TheSourcesFollowTheButtonsAndTheFall) {
  const std::vector<Case> cases = {
      {"idle at rest, throttle accelerates, release decelerates, then idle again",
       {{0, 0, 0, false, 1, "P"},
        {1, 0, 0, false, 1, "AP"},  // the idle sound stops a frame later, once the owner hears a clip
        {1, 0, 0, false, 1, "A"},
        {0, 0, 0, false, 1, "R"},
        {0, 0, 0, false, 2, "R"},
        {0, 0, 0, false, 10, "P"}}},  // the 0.1 s clip ended
      {"throttle and cut in the same frame: the cut plays, the accelerating sound stays off",
       {{0, 0, 0, false, 2, "P"}, {1, 1, 0, false, 1, "PC"}, {1, 1, 0, false, 3, "C"}}},
      {"cut released while the throttle is held: accelerating again",
       {{1, 0, 0, false, 3, "A"}, {1, 1, 0, false, 2, "C"}, {1, 0, 0, false, 1, "A"}}},
      {"cut released without throttle: no decelerating sound, idle follows",
       {{0, 1, 0, false, 3, "C"}, {0, 0, 0, false, 1, "-"}, {0, 0, 0, false, 1, "P"}}},
      {"the second throttle alone accelerates and holds the throttle when the first lets go",
       {{0, 0, 1, false, 2, "A"}, {1, 0, 1, false, 2, "A"}, {0, 0, 1, false, 3, "A"}, {0, 0, 0, false, 1, "R"}}},
      {"a button reading -1 neither sets nor clears its flag",
       {{-1, 0, 0, false, 2, "P"}, {1, 0, 0, false, 2, "A"}, {-1, 0, 0, false, 3, "A"}, {0, 0, 0, false, 1, "R"}}},
      {"a fall stops all four at once and keeps them stopped; getting up restarts from the flags",
       {{1, 0, 0, false, 3, "A"},
        {1, 0, 0, true, 1, "-"},
        {1, 0, 0, true, 20, "-"},
        {1, 0, 0, false, 1, "AP"},  // idle was still set on the owner while all was silent
        {1, 0, 0, false, 1, "A"}}},
  };
  for (const Case& c : cases) {
    Stage stage;
    stage.frames(2);  // everything starts
    int index = 0;
    for (const Step& s : c.steps) {
      Stage::hold(stage.forward, s.forward);
      Stage::hold(stage.cut, s.cut);
      Stage::hold(stage.wheelie, s.wheelie);
      stage.crash.dislodged.setValue(s.fallen);
      stage.frames(s.frames);
      EXPECT_EQ(stage.playing(), s.expect) << c.name << ", step " << index;
      ++index;
    }
  }
}

TEST(EngineSoundRulesTest, ReleasingTheCutRestartsTheAcceleratingSoundFromItsBeginning) {
  Stage stage;
  stage.frames(2);
  Stage::hold(stage.forward, 1);
  stage.frames(30);
  ASSERT_GT(stage.acelerando.time(), 0.3f);
  Stage::hold(stage.cut, 1);
  stage.frames(3);
  Stage::hold(stage.cut, 0);
  stage.frames(1);
  EXPECT_TRUE(stage.acelerando.isPlaying());
  EXPECT_FALSE(stage.corte.isPlaying());
  EXPECT_LT(stage.acelerando.time(), 2.0f * kFrame) << "started again, not resumed";
}

// A missing source or button is skipped with one warning; the rest keeps working.
TEST(EngineSoundRulesTest, AMissingPartIsLoggedOnceAndTheOthersStillSwitch) {
  Stage stage;
  stage.frames(2);
  stage.world.Destroy(stage.cut.gameObject());
  stage.child.GetComponent<Ridcore::AudioSystem>()->reduzindo.reset();
  Stage::hold(stage.forward, 1);
  stage.frames(5);
  EXPECT_EQ(stage.playing(), "A");
  Stage::hold(stage.forward, 0);
  stage.frames(5);
  EXPECT_EQ(stage.playing(), "P") << "no decelerating sound to play: idle at once";
  EXPECT_EQ(stage.log->count("Som da moto"), 2u) << "one for the cut button, one for the decelerating source";
}

}  // namespace
