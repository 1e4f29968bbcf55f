// The bike's sparks, siren and blinking indicators on one peer, each on a
// small stage of its own.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventHandlers.h"
#include "game/common/SceneIds.h"
#include "game/moto/EmissionToggle.h"
#include "game/moto/FaiscaSystem.h"
#include "game/moto/MobileButtonHandler.h"
#include "game/moto/SireneController.h"
#include "game/moto/SirenFlasher.h"
#include "engine/render/Light.h"

namespace {

using namespace engine;
using Ridcore::EmissionToggle;
using Ridcore::FaiscaSystem;
using Ridcore::MobileButtonHandler;
using Ridcore::SireneController;

// Serves as both the frame time and the fixed step, so one world.step() makes one physics step and
// frame counts convert straight to seconds.
constexpr float kFrame = 0.02f;

struct Stage : ::testing::Test {
  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();

  Stage() {
    world.log().addSink(log);
    world.time().setFixedDeltaTime(kFrame);
  }
  void run(float seconds) {
    // Rounded, not truncated: 0.1 / 0.02 may come out a hair under 5 in floats, and truncation
    // would then drop a frame.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
};

// ---------------------------------------------------------------- sparks

// A spark emitter with its hold button on the same object, the template's
// other arrangement (the button then needs no handle).
struct SparksTest : Stage {
  // The members are initialised in this order, so the object exists before components are added to
  // it, and the button is already there when the spark system arrives.
  GameObject& go = world.CreateGameObject("Faiscas");
  MobileButtonHandler& button = go.AddComponent<MobileButtonHandler>();
  ParticleSystem& ps = go.AddComponent<ParticleSystem>();
  FaiscaSystem& sparks = go.AddComponent<FaiscaSystem>();
  PointerEventData finger;

  SparksTest() {
    button.direction = 1;
    // With this off and the rate at zero, an emitter found playing was started by the spark
    // system.
    ps.main.playOnAwake = false;
    ps.main.startLifetime = 0.2f;
    ps.emission.rateOverTime = 0;
    sparks.ps.reset(&ps);
  }
  float rate() const { return ps.emission.rateOverTime; }
  // Seconds of physics steps until `done` holds (at most `limit`).
  template <class F>
  float secondsUntil(F done, float limit = 30) {
    // Counts whole frames. If the condition never holds it returns about `limit`, so a broken
    // effect shows up as a wrong time and not as an endless loop.
    float t = 0;
    while (!done() && t < limit) {
      world.step(kFrame);
      t += kFrame;
    }
    return t;
  }
};

TEST_F(SparksTest, HeldFromColdNoSparksUntilHalfHeatThenTheyGrowTowardFourHundred) {
  run(0.1f);
  EXPECT_TRUE(ps.isPlaying()) << "the emitter plays from the start, at no rate";
  EXPECT_EQ(rate(), 0.0f);

  button.OnPointerDown(finger);
  const float toHalfHeat = secondsUntil([&] { return sparks.temperature > 50; });
  // A step multiplies the gap to 100 by 1 - 0.02 / 5 = 0.996. After 173 steps the gap is 49.99,
  // the first value below 50, and 173 * 0.02 = 3.46 s. The tolerance leaves room for two frames.
  EXPECT_NEAR(toHalfHeat, 3.46f, 0.05f) << "heating toward 100 by h/5 of the gap a step";
  EXPECT_EQ(ps.emittedCount(), 0u) << "not one spark below half heat";
  EXPECT_TRUE(sparks.buttonPressed.value());

  run(1);
  const float early = rate();
  EXPECT_GT(early, 0.0f);
  EXPECT_GT(ps.emittedCount(), 0u);
  run(15);
  EXPECT_GT(rate(), early);
  // About 16 s after half heat the gap has shrunk from 50 to roughly 2, so the temperature is near
  // 98 and the rate near 384. The gap never closes fully, which keeps the rate from passing 400.
  EXPECT_GT(rate(), 380.0f);
  EXPECT_LE(rate(), 400.0f);
  // The rate is 8 for each degree above 50: 75 degrees give 200 and 100 would give 400.
  EXPECT_NEAR(rate(), (sparks.temperature - 50) * 8, 1e-3f);
}

TEST_F(SparksTest, LetGoItCoolsFiveTimesFasterAndTheSparksStopAtHalfHeat) {
  button.OnPointerDown(finger);
  const float heating = secondsUntil([&] { return sparks.temperature >= 90; });
  button.OnPointerUp(finger);
  world.step(kFrame);
  EXPECT_FALSE(sparks.buttonPressed.value());
  // The step that followed the release already cooled once before this count began, hence the
  // extra frame.
  const float cooling = secondsUntil([&] { return sparks.temperature <= 50; }) + kFrame;
  // Both close a gap exponentially: heating the gap to 100 (100 -> 10),
  // cooling the gap to 0 (90 -> 50). Compare how fast each closes.
  const float heatingRate = std::log(100.0f / 10.0f) / heating;
  // The times alone would mislead: about 11.5 s up against 0.6 s down is a ratio near 19, because
  // the two gaps shrink by different proportions. Dividing the logarithm of each proportion by its
  // time gives rates of about 0.2 and 1.
  const float coolingRate = std::log(90.0f / 50.0f) / cooling;
  EXPECT_NEAR(coolingRate / heatingRate, 5.0f, 0.3f);
  EXPECT_EQ(rate(), 0.0f) << "no sparks at or below half heat";
  // A running total of sparks thrown, so sparks still alive from before do not disturb the
  // comparison.
  const uint64_t emitted = ps.emittedCount();
  run(1);
  EXPECT_EQ(ps.emittedCount(), emitted);
}

TEST_F(SparksTest, WithoutAButtonOrAnEmitterItWarnsOnceAndStaysCold) {
  // Both are taken away before the first frame, so the spark system starts without them. The 50
  // frames that follow show that the warning is not repeated.
  world.Destroy(button);
  sparks.ps.reset();
  run(1);
  EXPECT_EQ(log->count("no spark button"), 1u);
  EXPECT_EQ(sparks.temperature, 0.0f);
  EXPECT_FALSE(sparks.buttonPressed.value());
  EXPECT_FALSE(log->contains("DeadHandle")) << "nothing throws";
}

// ---------------------------------------------------------------- siren

struct SirenTest : Stage {
  GameObject& go = world.CreateGameObject("Giroflex");
  AudioSource& sound = go.AddComponent<AudioSource>();
  GameObject& lights = world.CreateGameObject("Luzes", &go.transform());
  SireneController& siren = go.AddComponent<SireneController>();

  SirenTest() {
    sound.playOnAwake = false;
    // Looped, so the sound cannot run out by itself while a test waits and be mistaken for a
    // switch-off.
    sound.loop = true;
    sound.clip = clips::Tone("Sirene", 900, 0.1f);
    // The handles are set before any frame runs, so they are in place when the controller starts.
    siren.source.reset(&sound);
    siren.lights.reset(&lights);
  }
};

TEST_F(SirenTest, TheButtonSwitchesTheSoundAndTheLightsOnAndOff) {
  run(0.1f);
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_FALSE(lights.activeSelf()) << "dark until the siren sounds";
  for (const bool on : {true, false, true}) {
    // The checks come straight after the call with no frame between, so flag, sound and lights
    // have to change inside it.
    siren.StartStopSirene();
    EXPECT_EQ(siren.isSireneActive.value(), on);
    EXPECT_EQ(sound.isPlaying(), on);
    EXPECT_EQ(lights.activeSelf(), on);
    run(0.1f);
  }
}

TEST_F(SirenTest, ACopyThatStartsWithTheSirenOnSoundsAtOnceAndEarlierHandlersAreReplaced) {
  int earlier = 0;
  siren.isSireneActive.OnValueChanged.add([&](const bool&, const bool&) { ++earlier; });
  // The controller has not started, so the handler added above is the one that hears this change.
  // The first frame must then apply the value already present, as on a copy that arrives with the
  // siren on.
  siren.isSireneActive.setValue(true);
  ASSERT_EQ(earlier, 1);
  EXPECT_FALSE(sound.isPlaying()) << "not started yet";
  world.step(kFrame);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_TRUE(lights.activeSelf());
  siren.StartStopSirene();
  EXPECT_EQ(earlier, 1) << "Start set its own handler in place of the others";
  EXPECT_FALSE(sound.isPlaying());
}

// The bare stage is enough, since the lamps are driven by their object being active, with no
// controller or sound.
struct SirenLampsTest : Stage {};

TEST_F(SirenLampsTest, TheSirensLampsTakeTurnsWhileOnAndBothGoDarkWhenOff) {
  GameObject& lights = world.CreateGameObject("Luzes");
  auto& light = lights.AddComponent<Light>();
  auto& flasher = lights.AddComponent<Ridcore::SirenFlasher>();
  const Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  flasher.lamps = {{{std::make_shared<Material>("Vermelha"), red}, {std::make_shared<Material>("Azul"), blue}}};
  flasher.light.reset(&light);
  // Each half period below is 0.1 s, so the lamps are examined at 0.1, 0.3, 0.5 and 0.7 s,
  // mid-turn, where a frame of drift cannot change the answer.
  flasher.period = 0.2f;
  auto lit = [&](int lamp) { return flasher.lamps[static_cast<size_t>(lamp)].material->IsKeywordEnabled(Material::kEmissionKeyword); };
  // The flasher joined an already active object before it had lamps or a light. Switching the
  // object off and on makes it begin again with everything in place.
  lights.SetActive(false);
  lights.SetActive(true);
  // Red first, then blue, then red, each for a period; the light shows the lit lamp's colour.
  for (const int expected : {0, 1, 0, 1}) {
    run(0.1f);
    EXPECT_TRUE(lit(expected));
    EXPECT_FALSE(lit(1 - expected));
    EXPECT_EQ(light.color, expected == 0 ? red : blue);
    EXPECT_EQ(flasher.lamps[static_cast<size_t>(expected)].material->GetColor(Material::kEmissionColor),
              expected == 0 ? red : blue);
    run(0.1f);
  }
  // No frame runs before the checks, so the lamps must go dark as part of the deactivation. An
  // inactive object would get no later update to do it in.
  lights.SetActive(false);
  EXPECT_FALSE(lit(0));
  EXPECT_FALSE(lit(1));
  lights.SetActive(true);
  EXPECT_TRUE(lit(0)) << "switched on again, it starts with the first lamp";
}

// ---------------------------------------------------------------- blinking light

const Vec4 kYellow{1, 0.92156863f, 0.015686275f, 1};
// The unlit emission colour keeps an alpha of 1. The tests compare for exact equality, so a vector
// of four zeros would not match.
const Vec4 kBlack{0, 0, 0, 1};

// A toggle under test with its button, image, material and texture. The toggle itself is made by
// build(), so that a test can leave out some of its references.
struct BlinkTest : Stage {
  std::shared_ptr<Material> material = std::make_shared<Material>("Pisca");
  std::shared_ptr<Texture> texture = std::make_shared<Texture>(4, 4, "Brilho");
  GameObject& buttonObject = world.CreateGameObject("BotaoPisca");
  Image& image = buttonObject.AddComponent<Image>();
  Button& button = buttonObject.AddComponent<Button>();
  EmissionToggle* blink = nullptr;
  // Unlike both yellow and black, so an image put back to its own colour cannot be confused with
  // one left in a blink colour.
  const Vec4 plain{0.2f, 0.3f, 0.4f, 1};

  // The toggle on its own object, started; `wire` sets what the scene would.
  void build(bool withMaterial = true, bool withTexture = true, bool withButton = true) {
    // Set before the toggle exists, because this is the colour it has to give back when the blink
    // goes dark.
    image.setColor(plain);
    blink = &world.CreateGameObject("Luzes").AddComponent<EmissionToggle>();
    if (withMaterial) blink->targetMaterial = material;
    if (withTexture) blink->emissionTexture = texture;
    if (withButton) blink->toggleButton.reset(&button);
    // The first frame starts the toggle: that is when it reports what is missing and begins to
    // listen to the button.
    world.step(kFrame);
  }
  void click() { button.onClick().Invoke(); }
  // The keyword alone would not do, as it stays on through the dark phases. Texture and colour
  // tell a lit phase from a dark one.
  bool lit() const {
    return material->IsKeywordEnabled(Material::kEmissionKeyword) && material->GetTexture(Material::kEmissionMap) &&
           material->GetColor(Material::kEmissionColor) == kYellow;
  }
  // Stricter than not lit: the keyword must be off too and the image back to its own colour. A
  // dark phase of a running blink is therefore neither lit() nor cleared().
  bool cleared() const {
    return !material->IsKeywordEnabled(Material::kEmissionKeyword) && !material->GetTexture(Material::kEmissionMap) &&
           material->GetColor(Material::kEmissionColor) == kBlack && image.color() == plain;
  }
};

TEST_F(BlinkTest, AClickBlinksOnAndOffEachPhaseAndASecondClickClearsIt) {
  build();
  click();
  EXPECT_TRUE(blink->isEmitting);
  EXPECT_TRUE(log->contains("Emission Ativado: True"));
  // On, off, on, off: 0.8 s each, the keyword staying on through the off phases.
  for (int phase = 0; phase < 4; ++phase) {
    const bool on = phase % 2 == 0;
    // Samples the middle of each 0.8 s phase, at 0.4, 1.2, 2.0 and 2.8 s, away from the frames
    // where it switches.
    run(0.4f);
    EXPECT_EQ(lit(), on) << "phase " << phase;
    EXPECT_EQ(image.color(), on ? kYellow : plain) << "phase " << phase;
    if (!on) {
      EXPECT_TRUE(material->IsKeywordEnabled(Material::kEmissionKeyword));
      EXPECT_EQ(material->GetTexture(Material::kEmissionMap), nullptr);
      EXPECT_EQ(material->GetColor(Material::kEmissionColor), kBlack);
    }
    run(0.4f);
  }
  // 3.4 s after the click, which is 0.2 s into the fifth phase, a lit one. The click has something
  // to clear.
  run(0.2f);
  click();  // inside an on phase
  EXPECT_FALSE(blink->isEmitting);
  EXPECT_TRUE(log->contains("Emission Ativado: False"));
  EXPECT_TRUE(cleared()) << "cleared at once";
  // Longer than a full cycle of 1.6 s, so a blink that was still running would have lit up again.
  run(2);
  EXPECT_TRUE(cleared()) << "the blink stays stopped";
}

TEST_F(BlinkTest, TwoClicksWithinOnePhaseStopItAtOnce) {
  build();
  click();
  run(0.3f);
  click();
  EXPECT_TRUE(cleared());
  // Carries on to 1.3 s after the first click, past the 0.8 s mark where the first blink would
  // have changed phase.
  run(1.0f);
  EXPECT_TRUE(cleared()) << "no phase of the first blink comes back";
  click();
  EXPECT_TRUE(lit()) << "and it starts afresh";
}

TEST_F(BlinkTest, APauseSwitchesItOffOnceAndItDoesNotComeBack) {
  build();
  click();
  // At zero scale game time stands still and the 0.8 s phase can never run out, so the switch-off
  // has to come from a check made on each frame.
  world.time().setTimeScale(0);
  run(0.5f);
  EXPECT_TRUE(cleared());
  EXPECT_FALSE(blink->isEmitting);
  EXPECT_EQ(log->count("Jogo pausado. Desligando Emission."), 1u) << "once, not every frame";
  world.time().setTimeScale(1);
  run(2);
  EXPECT_TRUE(cleared());
  // The blink is already off here, yet the message is logged again: it is tied to entering a
  // pause, not to being lit.
  world.time().setTimeScale(0);
  run(0.1f);
  EXPECT_EQ(log->count("Jogo pausado. Desligando Emission."), 2u) << "each new pause is handled";
}

TEST_F(BlinkTest, OnlyTheRidingScenesUnloadSwitchesItOff) {
  world.scenes().registerScene(0, "Outra", [](World&) {});
  world.scenes().registerScene(1, Ridcore::SceneIds::kRidingByName, [](World&) {});
  world.scenes().registerScene(2, "Menu", [](World&) {});
  world.scenes().LoadScene(0);
  // Lets the first scene finish loading, so the toggle is built inside it and the next load has a
  // scene to unload.
  world.step(kFrame);
  build();
  // Toggle and button must outlive both unloads. A toggle destroyed with its scene would also
  // darken the material, and the test could not tell that from reacting to the unload.
  world.DontDestroyOnLoad(blink->gameObject());
  world.DontDestroyOnLoad(buttonObject);
  click();
  world.scenes().LoadScene(1);  // unloads "Outra"
  // Still within the first 0.8 s phase, so lit is the right answer if nothing interfered.
  run(0.2f);
  EXPECT_TRUE(lit()) << "another scene's unload leaves it blinking";
  world.scenes().LoadScene(2);  // unloads the riding scene
  world.step(kFrame);
  EXPECT_TRUE(cleared());
  EXPECT_TRUE(log->contains("Saindo da JogoCena, desligando Emission."));
}

TEST_F(BlinkTest, DestroyedWhileLitItLeavesTheSharedMaterialDark) {
  build();
  click();
  ASSERT_TRUE(lit());
  world.Destroy(blink->gameObject());
  world.step(kFrame);
  EXPECT_FALSE(material->IsKeywordEnabled(Material::kEmissionKeyword));
  EXPECT_EQ(material->GetColor(Material::kEmissionColor), kBlack);
  // The button is a separate object and still works. A listener left behind would act on a
  // destroyed toggle or light the material again.
  click();
  run(1);
  EXPECT_FALSE(material->IsKeywordEnabled(Material::kEmissionKeyword)) << "its listener went with it";
}

TEST_F(BlinkTest, WhatIsMissingIsLoggedAndOnlyAWorkingToggleLightsUp) {
  // One row per missing reference, plus a complete one. clickLights doubles as the sign that no
  // message is expected, so the message check uses its negation.
  struct Case {
    bool material, texture, button;
    const char* message;
    LogLevel level;
    bool clickLights;
  };
  for (const Case& c : {Case{false, true, true, "Material não atribuído!", LogLevel::Error, false},
                        Case{true, false, true, "Textura não atribuída!", LogLevel::Error, false},
                        Case{true, true, false, "Botão UI não atribuído!", LogLevel::Warning, false},
                        Case{true, true, true, "Botão", LogLevel::Warning, true}}) {
    SCOPED_TRACE(c.message);
    // Each row begins with an empty log, a button without listeners and a new material, so nothing
    // from the row before can satisfy or spoil its checks.
    log->clear();
    button.onClick().RemoveAllListeners();
    material = std::make_shared<Material>("Pisca");
    build(c.material, c.texture, c.button);
    EXPECT_EQ(log->contains(c.message, c.level), !c.clickLights);
    click();
    EXPECT_EQ(lit(), c.clickLights);
    // The pause watch runs whatever was missing.
    world.time().setTimeScale(0);
    world.step(kFrame);
    EXPECT_TRUE(log->contains("Jogo pausado. Desligando Emission."));
    EXPECT_FALSE(material->IsKeywordEnabled(Material::kEmissionKeyword));
    // Time has to run again before the next row, whose toggle would otherwise start in a paused
    // game.
    world.time().setTimeScale(1);
    world.Destroy(blink->gameObject());
    world.step(kFrame);
  }
}

}  // namespace
