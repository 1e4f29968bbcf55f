/*
 * Runs the settings components inside a simulated World and checks what they write to the mixer,
 * the quality level, the light, the cameras and the stored preferences. A typical test builds
 * objects, fills in their references, steps a frame so that start-up code runs, then drives a
 * slider or handler and reads the result back. Within one test the World, preferences and log are
 * shared, so a component created later stands for the next scene and sees what the earlier one
 * stored. Preferences that a start-up should pick up must therefore be written before that
 * component's first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MainMixer.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FreeLookRig.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "game/common/PrefKeys.h"
#include "game/shell/ADSMD.h"
#include "game/shell/CameraRenderController.h"
#include "game/shell/CameraRenderController2.h"
#include "game/shell/MapRenderingController.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/PlayerSettings.h"
#include "game/shell/Rendercamera.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

using engine::Camera;
using engine::LightShadows;

// The leading colons matter: inside Ridcore the plain name testing means Ridcore::testing, which
// holds TestWorld, so GoogleTest's base has to be named from the global scope. TestWorld is a base
// class, so its World exists before the light member is created in it.
struct OptionsTest : ::testing::Test, testing::TestWorld {
  engine::Light& light = world.CreateGameObject("Sol").AddComponent<engine::Light>();

  OptionsTest() {
    light.type = engine::LightType::Directional;
    light.shadows = LightShadows::Soft;
  }

  // Adds another menu at each call, with the light wired before a frame can run. The caller steps
  // the frame in which the menu applies stored choices.
  OptionsMenu& options() {
    auto& menu = world.CreateGameObject("Opcoes").AddComponent<OptionsMenu>();
    menu.light.reset(&light);
    return menu;
  }
  Camera& camera(const std::string& name, const std::string& tag = "Untagged") {
    engine::GameObject& object = world.CreateGameObject(name);
    object.setTag(tag);
    return object.AddComponent<Camera>();
  }
  engine::Slider& slider(float min, float max, float value) {
    auto& s = world.CreateGameObject("Slider").AddComponent<engine::Slider>();
    s.setMinValue(min);
    s.setMaxValue(max);
    s.SetValueWithoutNotify(value);
    return s;
  }
  float mainVolume() {
    // No test expects 99, so a failed lookup that leaves it untouched also shows up in the
    // caller's comparison.
    float dB = 99;
    EXPECT_TRUE(engine::MainMixer::of(world).GetFloat(OptionsMenu::kVolumeParameter, dB));
    return dB;
  }
};

TEST_F(OptionsTest, VolumeQualityAndShadowsChangeWhatTheyNameAndAreStored) {
  OptionsMenu& menu = options();
  frame();
  menu.SetVolume(-20);
  EXPECT_FLOAT_EQ(mainVolume(), -20);
  // Amplitude gain is 10^(dB/20), so -20 dB gives 10^-1 = 0.1.
  EXPECT_NEAR(engine::MainMixer::gainOf(world, nullptr), 0.1f, 1e-5f) << "dB to gain";
  EXPECT_FLOAT_EQ(prefs.GetFloat(OptionsMenu::kVolumeKey, 0), -20);
  // -500 is below the mixer's floor; the preference must hold the clamped level, not the requested
  // number.
  menu.SetVolume(-500);
  EXPECT_FLOAT_EQ(prefs.GetFloat(OptionsMenu::kVolumeKey, 0), engine::AudioMixerGroup::kSilentDecibels)
      << "stored as the mixer took it";

  struct Quality {
    void (OptionsMenu::*handler)();
    int level;
  };
  // Level numbers run opposite to quality: low selects index 2 of the levels list and high index
  // 0.
  for (const Quality& q : {Quality{&OptionsMenu::low, 2}, Quality{&OptionsMenu::Med, 1}, Quality{&OptionsMenu::high, 0}}) {
    (menu.*q.handler)();
    EXPECT_EQ(world.application().qualityLevel(), q.level);
    // Comparing addresses shows that the current settings are the list's own entry, not an equal
    // copy.
    EXPECT_EQ(&engine::QualitySettings::of(world).current(world), &engine::QualitySettings::of(world).levels[q.level]);
    EXPECT_EQ(prefs.GetInt(OptionsMenu::kQualityKey, -1), q.level);
  }

  // Off comes first because the fixture's light already starts Soft; switching on afterwards then
  // has something to restore. The -1 fallback tells a missing key from a stored 0.
  menu.SetShadows(false);
  EXPECT_EQ(light.shadows, LightShadows::None);
  EXPECT_EQ(prefs.GetInt(OptionsMenu::kShadowsKey, -1), 0);
  menu.SetShadows(true);
  EXPECT_EQ(light.shadows, LightShadows::Soft);
  EXPECT_EQ(prefs.GetInt(OptionsMenu::kShadowsKey, -1), 1);
}

TEST_F(OptionsTest, StoredChoicesAreAppliedWhenTheOptionsStart) {
  // Written before the menu exists, so these values can reach the mixer, quality level and light
  // only through its start-up.
  prefs.SetFloat(OptionsMenu::kVolumeKey, -12);
  prefs.SetInt(OptionsMenu::kQualityKey, 2);
  prefs.SetInt(OptionsMenu::kShadowsKey, 0);
  options();
  frame();
  EXPECT_FLOAT_EQ(mainVolume(), -12);
  EXPECT_EQ(world.application().qualityLevel(), 2);
  EXPECT_EQ(light.shadows, LightShadows::None);

  // A scene's own mixer takes the volume in place of the main one.
  auto own = std::make_shared<engine::AudioMixer>("Cena");
  own->ExposeVolume(OptionsMenu::kVolumeParameter, own->master());
  OptionsMenu& menu = options();
  menu.mixer = own;
  // No frame runs after the mixer is assigned, so the field has to be read at the time of the
  // call.
  menu.SetVolume(-6);
  float dB = 0;
  own->GetFloat(OptionsMenu::kVolumeParameter, dB);
  EXPECT_FLOAT_EQ(dB, -6);
  EXPECT_FLOAT_EQ(mainVolume(), -12);
}

TEST_F(OptionsTest, WithoutALocalBikeTheSchemeIsStoredForTheNextRideAndRespawnDoesNothing) {
  OptionsMenu& menu = options();
  frame();
  // The fallback 7 is neither scheme value, so these checks fail if nothing was stored.
  menu.SetMode(false);
  EXPECT_EQ(prefs.GetInt(PrefKeys::kJoystickMode, 7), 0);
  menu.SetMode(true);
  EXPECT_EQ(prefs.GetInt(PrefKeys::kJoystickMode, 7), 1);
  menu.Respawn(0);  // no bike: nothing to move, nothing to crash on
}

TEST_F(OptionsTest, TheMenuSchemeButtonsStoreBothKeys) {
  prefs.SetInt(PrefKeys::kControlsId, 1);
  auto& choice = world.CreateGameObject("ADSMD").AddComponent<ADSMD>();
  frame();
  EXPECT_EQ(choice.idcontros, 1) << "read at start";
  // One choice is stored as opposite numbers under two keys: joyti writes id 0 with joystick mode
  // 1, setas writes id 1 with joystick mode 0.
  choice.joyti();
  EXPECT_EQ(prefs.GetInt(PrefKeys::kControlsId, 7), 0);
  EXPECT_EQ(prefs.GetInt(PrefKeys::kJoystickMode, 7), 1) << "the riding controls start with the joystick";
  choice.setas();
  EXPECT_EQ(prefs.GetInt(PrefKeys::kControlsId, 7), 1);
  EXPECT_EQ(prefs.GetInt(PrefKeys::kJoystickMode, 7), 0);
}

TEST_F(OptionsTest, TheMainCamerasDistanceIsClampedStoredAndRestored) {
  Camera& main = camera("Main Camera", Camera::kMainCameraTag);
  // The slider's range is wider than 100 to 1000, so the clamping seen below must come from the
  // settings component and not from the slider.
  engine::Slider& s = slider(50, 5000, 300);
  auto& settings = world.CreateGameObject("Ajustes").AddComponent<PlayerSettings>();
  settings.renderDistanceSlider.reset(&s);
  s.onValueChanged().AddListener(settings, [&settings](float v) { settings.OnRenderDistanceChanged(v); });
  frame();
  EXPECT_FLOAT_EQ(s.value(), 1000) << "absent: the maximum";
  EXPECT_FLOAT_EQ(main.farClipPlane, 1000);
  struct Case {
    float slider, applied;
  };
  // One value below the range, one above and one inside: 50 is raised to 100, 5000 is cut to 1000
  // and 420 is kept.
  for (const Case& c : {Case{50, 100}, Case{5000, 1000}, Case{420, 420}}) {
    s.setValue(c.slider);
    EXPECT_FLOAT_EQ(main.farClipPlane, c.applied) << c.slider;
    EXPECT_FLOAT_EQ(prefs.GetFloat(PrefKeys::kRenderDistance, 0), c.applied) << c.slider;
  }
  // The next scene starts at the stored distance, even where its slider already shows it.
  main.farClipPlane = 1000;
  // This slider has no listener and already stands at 420, so the camera can return from 1000 to
  // 420 only if start-up applies the distance itself, without a change event.
  engine::Slider& next = slider(50, 5000, 420);
  auto& again = world.CreateGameObject("Ajustes2").AddComponent<PlayerSettings>();
  again.renderDistanceSlider.reset(&next);
  frame();
  EXPECT_FLOAT_EQ(main.farClipPlane, 420);
}

TEST_F(OptionsTest, TaggedCamerasFollowTheirSliderEveryFrameButNeverTheMainCamera) {
  Camera& main = camera("Main Camera", Camera::kMainCameraTag);
  main.farClipPlane = 700;
  Camera& mirror = camera("Retrovisor", "Player");
  Camera& map = camera("Mapa", "Alvo");
  Camera& untagged = camera("Outra");
  // A visible minimum: an absent stored value starts the cameras there, never at 0.
  engine::Slider& s = slider(100, 1000, 500);
  auto& follower = world.CreateGameObject("Distancias").AddComponent<Rendercamera>();
  // Four entries leave two cameras: the main camera's tag is filtered out and the repeated
  // "Player" adds the mirror once.
  follower.cameraTags = {Camera::kMainCameraTag, "Player", "Alvo", "Player"};
  follower.slider.reset(&s);
  frame();
  EXPECT_EQ(follower.cameras.size(), 2u) << "no duplicates, no main camera";
  EXPECT_FLOAT_EQ(s.value(), 100);
  EXPECT_FLOAT_EQ(mirror.farClipPlane, 100);
  EXPECT_FLOAT_EQ(map.farClipPlane, 100);
  EXPECT_FLOAT_EQ(main.farClipPlane, 700) << "the main camera is PlayerSettings' alone";
  EXPECT_FLOAT_EQ(untagged.farClipPlane, 1000);

  // Set silently, so no change event can carry 640 to the cameras; they get it because the
  // follower reads the slider each frame. The stored 1 must be overwritten for the same reason.
  s.SetValueWithoutNotify(640);
  prefs.SetFloat(PrefKeys::kFarClip, 1);
  frame();
  EXPECT_FLOAT_EQ(mirror.farClipPlane, 640);
  EXPECT_FLOAT_EQ(Rendercamera::distanciaMaxCamera(world), 640);
  EXPECT_FLOAT_EQ(prefs.GetFloat(PrefKeys::kFarClip, 0), 640) << "rewritten every frame";
  world.Destroy(map.gameObject());
  frame();  // a destroyed camera is skipped

  engine::Slider& next = slider(100, 1000, 1000);
  auto& restored = world.CreateGameObject("Distancias2").AddComponent<Rendercamera>();
  restored.slider.reset(&next);
  // No camera carries this tag, which brings the logged message, yet the slider is still restored
  // from the 640 that the first follower keeps storing.
  restored.cameraTags = {"Nenhuma"};
  frame();
  EXPECT_FLOAT_EQ(next.value(), 640) << "restored";
  EXPECT_TRUE(log->contains("Nenhuma câmera encontrada com as tags fornecidas."));
}

TEST_F(OptionsTest, TheMapSliderSpansItsClipRangeAndStartsAtItsMinimum) {
  Camera& map = camera("Mapa");
  map.farClipPlane = 321;
  // Starts away from 0 so that the reset to the minimum can be seen.
  engine::Slider& s = slider(0, 1, 0.7f);
  auto& control = world.CreateGameObject("Mapa").AddComponent<MapRenderingController>();
  control.mapCamera.reset(&map);
  control.renderQualitySlider.reset(&s);
  frame();
  EXPECT_FLOAT_EQ(s.value(), 0);
  EXPECT_FLOAT_EQ(map.farClipPlane, 321) << "unchanged until the slider moves";
  struct Case {
    float value, farClip;
  };
  // Far clip is 50 + value * 4950: 0.25 gives 50 + 1237.5 = 1287.5 and 0.5 gives 2525. The direct
  // call bypasses the slider, so -1 and 2 show the controller's own clamping to 50 and 5000.
  for (const Case& c : {Case{0.25f, 1287.5f}, Case{0.5f, 2525}, Case{-1, 50}, Case{2, 5000}}) {
    control.UpdateRenderQuality(c.value);
    EXPECT_FLOAT_EQ(map.farClipPlane, c.farClip) << c.value;
  }
}

TEST_F(OptionsTest, TheRigControllerSetsThePlainCameraThenTheBrainsOutputThenTheFreeLookLens) {
  Camera& main = camera("Main Camera", Camera::kMainCameraTag);
  // The brain is present from the start but has no rig to drive, so the first slider change must
  // fall back to the plain camera.
  main.gameObject().AddComponent<engine::CameraBrain>();
  engine::Slider& s = slider(50, 500, 500);
  engine::GameObject& mapObject = world.CreateGameObject("MapObject");
  auto& control = world.CreateGameObject("Rig").AddComponent<CameraRenderController>();
  control.configSlider.reset(&s);
  control.mapObject.reset(&mapObject);
  control.freeLookCameraTag = "Player";
  frame();
  s.setValue(200);
  EXPECT_FLOAT_EQ(main.farClipPlane, 200) << "no live rig: the plain camera";
  EXPECT_TRUE(log->contains("Ajustando a câmera principal."));
  engine::GameObject& rigObject = world.CreateGameObject("FreeLook");
  rigObject.setTag("Player");
  auto& rig = rigObject.AddComponent<engine::FreeLookRig>();
  // Lets the brain take up the new rig. The controller's own reference is checked only later, so
  // this change goes through the brain's output.
  frame();
  s.setValue(300);
  EXPECT_TRUE(log->contains("VistrelBrain ativo. Ajustando a câmera controlada pelo Vistrel."));
  EXPECT_TRUE(log->contains("Distância de renderização ajustada para 300 na câmera controlada pelo Vistrel."));
  // The search by tag must have found the rig by 1.1 s of game time; from then on the slider
  // writes to the lens.
  runUntilGameTime(1.1);
  ASSERT_EQ(control.freeLookCamera.get(), &rig);
  s.setValue(400);
  EXPECT_FLOAT_EQ(rig.lens.farClipPlane, 400) << "after the search: the rig's lens only";

  auto& unset = world.CreateGameObject("SemSlider").AddComponent<CameraRenderController>();
  frame();
  EXPECT_FALSE(unset.freeLookCamera);
  EXPECT_TRUE(log->contains("Slider ou MapObject não foram configurados."));
}

TEST_F(OptionsTest, TheSecondRigControllerSetsItsRangeAndWaitsForTheSlider) {
  Camera& target = camera("Alvo");
  target.farClipPlane = 800;
  // The 0 to 1 range is a placeholder that start-up must replace with 50 to 500.
  engine::Slider& s = slider(0, 1, 0);
  engine::GameObject& mapObject = world.CreateGameObject("MapObject");
  auto& control = world.CreateGameObject("Rig2").AddComponent<CameraRenderController2>();
  control.targetCamera.reset(&target);
  control.configSlider.reset(&s);
  control.mapObject.reset(&mapObject);
  frame();
  EXPECT_FLOAT_EQ(s.minValue(), 50);
  EXPECT_FLOAT_EQ(s.maxValue(), 500);
  EXPECT_FLOAT_EQ(s.value(), 500);
  // The slider was moved to 500 at start-up, yet the camera keeps 800: setting up the range must
  // not count as a user's change.
  EXPECT_FLOAT_EQ(target.farClipPlane, 800);
  s.setValue(120);
  EXPECT_FLOAT_EQ(target.farClipPlane, 120);
  world.CreateGameObject("SemCamera").AddComponent<CameraRenderController2>();
  frame();
  EXPECT_TRUE(log->contains("Câmera, Slider ou MapObject não foram configurados."));
}

}  // namespace
}  // namespace Ridcore
