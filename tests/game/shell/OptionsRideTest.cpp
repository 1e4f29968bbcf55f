// The options on a ridden bike: the scheme toggle and the respawn points on
// the bike test scene's street bike, and the options panel's controls.

#include <gtest/gtest.h>

#include <string>

#include "content/moto/MotoTemplates.h"
#include "content/options/OptionsPanel.h"
#include "engine/audio/MainMixer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/common/PrefKeys.h"
#include "game/common/Tags.h"
#include "game/session/PlayerSpawner.h"
#include "game/shell/OptionsMenu.h"
#include "tests/game/moto/BikeScene.h"

namespace {

using engine::Vec3;
using mototest::BikeScene;
using Ridcore::OptionsMenu;

// Puts an options menu into the bike test scene's world and checks that its calls, and the panel's
// widgets, reach the bike, the on-screen controls, the camera, the mixer and the preferences. The
// menu is created in the scene's world, so s has to stay declared before it. Respawn points come
// from point, which adds each one to the list that Respawn indexes. Settings are checked right
// after the call, while steps that destroy objects or move bodies are given frames first.
struct OptionsRideTest : ::testing::Test {
  BikeScene s;
  OptionsMenu& menu = s.world().CreateGameObject("Opcoes").AddComponent<OptionsMenu>();

  // Tags and places the object, then appends it to the world's spawner list. The order of calls
  // therefore fixes the order of the points, and a destroyed one shifts the indexes of those
  // behind it.
  engine::GameObject& point(const std::string& name, const Vec3& at) {
    engine::GameObject& p = s.world().CreateGameObject(name);
    p.setTag(Ridcore::Tags::kSpawner);
    p.transform().setPosition(at);
    Ridcore::PlayerSpawner::spawners(s.world()).emplace_back(&p);
    return p;
  }
  // Where each wheel body sits in the bike's own frame.
  Vec3 local(const engine::Handle<engine::Rigidbody>& wheel) {
    // Being relative to the bike, the result is unchanged when bike and wheel move together and
    // differs when a wheel is left behind.
    return s.bike().transform().InverseTransformPoint(wheel->position());
  }
};

TEST_F(OptionsRideTest, TheSchemeToggleSwapsTheControlsOnScreenAndIsStored) {
  Ridcore::ControladorCelular& controls = s.controls();
  ASSERT_TRUE(controls.isJoystick);
  menu.SetMode(false);
  EXPECT_FALSE(controls.joystick->gameObject().activeSelf());
  EXPECT_TRUE(controls.left->gameObject().activeSelf());
  // The fallback 7 is neither 0 nor 1, so the check fails if the key was never written.
  EXPECT_EQ(engine::Prefs(s.world()).GetInt(Ridcore::PrefKeys::kJoystickMode, 7), 0);
  menu.SetMode(true);
  EXPECT_TRUE(controls.joystick->gameObject().activeSelf());
  EXPECT_FALSE(controls.left->gameObject().activeSelf());
  EXPECT_EQ(engine::Prefs(s.world()).GetInt(Ridcore::PrefKeys::kJoystickMode, 7), 1);
}

TEST_F(OptionsRideTest, RespawnMovesTheBikeAndItsWheelsToALivePointKeepingItsSpeed) {
  Ridcore::ControladorDaMoto& bike = s.bike();
  s.holdControls({.acceleration = 1, .rawAcceleration = 2});
  s.run(2);
  const float speed = s.speed();
  // Makes the last check meaningful: a bike stopped by the respawn would be off by more than 3,
  // well beyond the 1.5 allowed there.
  ASSERT_GT(speed, 3);
  engine::GameObject& gone = point("Spawner0", {100, 1, 100});
  point("Spawner1", {-60, Ridcore::MotoTemplates::kWheelRadius, 80});
  s.world().Destroy(gone);
  // Gives the destruction a frame to take effect before the points are used.
  s.frames(1);

  const Vec3 before = bike.transform().position();
  // Two points were registered but one is live, so only index 0 is valid. No frame runs inside the
  // loop, which is why the position can be compared exactly.
  for (int at : {-1, 2, 7}) {
    menu.Respawn(at);
    EXPECT_EQ(bike.transform().position(), before) << "index " << at << " is outside the live points";
  }
  const engine::Quat rotation = bike.transform().rotation();
  // Both wheel offsets are taken just before the move, as the reference for the comparison after
  // it.
  const Vec3 front = local(bike.fWheelRb);
  const Vec3 rear = local(bike.rWheelRb);
  menu.Respawn(0);  // the destroyed point is skipped: 0 is the first live one
  EXPECT_NEAR(bike.transform().position().x, -60, 1e-3f);
  EXPECT_NEAR(bike.transform().position().z, 80, 1e-3f);
  // Kept, up to the rounding of writing it back normalised.
  EXPECT_LT(engine::math::Angle(bike.transform().rotation(), rotation), 1e-3f);
  // Lets the physics run, since a body left at its old place would show up only now by pulling the
  // bike or its wheels away.
  s.frames(3);
  const Vec3 at = bike.transform().position();
  // Height is left out, and 2 units of slack allow for the distance a moving bike covers in three
  // frames.
  EXPECT_LT(engine::math::Magnitude(Vec3(at.x + 60, 0, at.z - 80)), 2) << "the physics kept it there";
  EXPECT_LT(engine::math::Magnitude(local(bike.fWheelRb) - front), 0.1f) << "the front wheel came along";
  EXPECT_LT(engine::math::Magnitude(local(bike.rWheelRb) - rear), 0.1f) << "the rear wheel came along";
  EXPECT_NEAR(s.speed(), speed, 1.5f) << "the speed is kept";
}

TEST_F(OptionsRideTest, ThePanelsControlsReachTheirOptions) {
  engine::World& world = s.world();
  // The 2 is the number of respawn points offered: further down Ponto2 must exist and Ponto3 must
  // not.
  Ridcore::OptionsPanel::AddToRidingScene(world, 2);
  s.frames(1);
  engine::Transform& canvas = world.Find("CanvasOpcoes")->transform();
  engine::Transform& panel = *canvas.Find(Ridcore::OptionsPanel::kPanel);
  EXPECT_FALSE(panel.gameObject().activeSelf()) << "hidden until opened";
  // Goes through the button's click event, not the menu, so the wiring between widget and option
  // is tested too.
  canvas.Find("AbrirOpcoes")->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(panel.gameObject().activeSelf());

  panel.Find("Distancia")->GetComponent<engine::Slider>()->setValue(250);
  EXPECT_FLOAT_EQ(engine::Camera::main(world)->farClipPlane, 250);
  // -40 has to arrive in the mixer as kSilentDecibels and not as the slider's own value.
  panel.Find("Volume")->GetComponent<engine::Slider>()->setValue(-40);
  float dB = 0;
  engine::MainMixer::of(world).GetFloat("Volume", dB);
  EXPECT_FLOAT_EQ(dB, engine::AudioMixerGroup::kSilentDecibels) << "the slider's left end is silence";
  panel.Find("Baixa")->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(world.application().qualityLevel(), 2);
  // Changing the toggle from code has to notify its listeners as a tap would; the bike's controls
  // switch without a frame in between.
  panel.Find("Joystick")->GetComponent<engine::Toggle>()->setIsOn(false);
  EXPECT_FALSE(s.controls().isJoystick);
  EXPECT_NE(panel.Find("Ponto2"), nullptr);
  EXPECT_EQ(panel.Find("Ponto3"), nullptr);
  panel.Find("Fechar")->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_FALSE(panel.gameObject().activeSelf());
}

}  // namespace
