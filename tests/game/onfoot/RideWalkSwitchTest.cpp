// The ride/walk switch on the bike test ground: getting off parks the bike
// where it stands and puts the walker beside it, getting on gives the bike
// back exactly as it was; and when the get-on/get-off button is offered.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/moto/MotoTemplates.h"
#include "content/onfoot/OnFootCharacter.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/common/GameScripts.h"
#include "game/common/HoldStill.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdoll.h"
#include "game/onfoot/AtivarPersonagem.h"
#include "game/onfoot/PERSONAGEMANDAR.h"
#include "game/onfoot/TrocarCameraAndar.h"
#include "tests/game/moto/BikeScene.h"

namespace {

using namespace engine;
using Ridcore::AtivarPersonagem;
using Ridcore::HoldStill;
using Ridcore::PERSONAGEMANDAR;
using Control = Ridcore::ControlPad::Control;

// Drives the ride/walk switch and its button from two fixtures: a full bike with physics, crash
// detection and a walker, and a bare target whose speed and distance can be set exactly. One
// button feeds both components in the first fixture, so a single click changes the mode and places
// the walker. The bike tests take a snapshot, press to park, disturb the bike or let time pass,
// press again and compare. References are wired in the fixture constructors before the first
// frame, and a test that changes the starting mode later has to disable and enable the switch so
// that it reads the walker's state again.
constexpr const char* kBikeTag = "Moto";
// Offset in the bike's own axes: 1 m to its left, half a metre ahead and a wheel radius down. The
// bike's origin rides a wheel radius above the ground, so the drop brings the walker's origin to
// ground level.
const Vec3 kBeside{-1, -Ridcore::MotoTemplates::kWheelRadius, 0.5f};

Button& MakeButton(World& world, const std::string& name) {
  Canvas& canvas = Ridcore::FrontDoorUi::MakeCanvas(world, "HUD " + name);
  return Ridcore::FrontDoorUi::MakeButton(world, name, canvas.transform(), {}, name);
}

// What parking may touch on a bike, to compare before and after.
struct BikeState {
  // Compared position by position in the order GameScriptsOn returns, so two snapshots match just
  // when the same number of scripts have the same flags in the same order.
  std::vector<bool> scriptsEnabled;
  bool kinematic;
  // Names of the reasons holding the body still; with several reasons their order counts in the
  // comparison too.
  std::vector<std::string> holds;
  bool operator==(const BikeState&) const = default;
};

// The bike must have a Rigidbody, which is read without a null check.
BikeState StateOf(GameObject& bike) {
  BikeState state{{}, bike.GetComponent<Rigidbody>()->isKinematic(), {}};
  for (Behaviour* script : Ridcore::GameScriptsOn(bike)) state.scriptsEnabled.push_back(script->enabled());
  // A bike without a HoldStill record and one whose record has no reasons left both give an empty
  // list, so a record left behind by parking does not make the states differ.
  if (auto* record = bike.GetComponent<HoldStill>()) state.holds = record->reasons();
  return state;
}

// The bike test ground's street bike, a walker, one riding-only panel and
// the switch wired to one button, the way the riding scene wires them.
struct SwitchStage {
  // Members are initialised from top to bottom and most refer to earlier ones: the world, bike and
  // body come out of the scene, the walker needs its camera's transform, and the offer joins the
  // object that carries the switch. Keep this order when adding a member.
  mototest::BikeScene scene;
  World& world = scene.world();
  GameObject& bike = scene.bike().gameObject();
  Rigidbody& body = *bike.GetComponent<Rigidbody>();
  GameObject& walkCamera = world.CreateGameObject("Camera A Pe");
  GameObject& walker = Ridcore::OnFootCharacter::Build(world, {30, 0, 30}, 0, walkCamera.transform());
  GameObject& panel = world.CreateGameObject("Painel");
  Button& button = MakeButton(world, "Descer");
  PERSONAGEMANDAR& modes = world.CreateGameObject("Troca").AddComponent<PERSONAGEMANDAR>();
  AtivarPersonagem& offer = modes.gameObject().AddComponent<AtivarPersonagem>();

  SwitchStage() {
    bike.setTag(kBikeTag);
    // The switch takes its mode from the walker: hidden means riding, shown means walking. Hiding
    // it before the first frame makes each stage start on the bike.
    walker.SetActive(false);
    modes.skinPersonagem.reset(&walker);
    // The panel stands for what is visible while riding; the switch hides it on getting off and
    // shows it again on getting on.
    modes.objetosParaDesativar = {Handle<GameObject>(&panel)};
    modes.tagsMotosOutraCena = {kBikeTag};
    modes.botaoAtivarDesativar.reset(&button);
    offer.personagem = Handle<Transform>(walker.transform());
    offer.tagsDoAlvo = {kBikeTag};
    offer.botao.reset(&button);
    offer.offsetPosicaoPertoDaMoto = kBeside;
    // Getting off is offered up to 1 m/s, so a bike still dropping onto its suspension could leave
    // the button hidden at the start of a test.
    scene.run(1);  // the bike settles at rest
  }

  // Raises the click event directly instead of sending a pointer through the canvas, so it does
  // not depend on the button being visible. The extra frame lets the per-frame logic, such as the
  // button's visibility, catch up before the test looks.
  void press() {
    button.onClick().Invoke();
    scene.frames(1);
  }
  bool shown() const { return button.gameObject().activeSelf(); }
};

}  // namespace

TEST(RideWalkSwitch, GettingOffAtRestParksTheBikeWhereItStandsWithTheWalkerBesideIt) {
  SwitchStage s;
  ASSERT_TRUE(s.modes.estadoAtivo()) << "the walker is hidden: the scene starts riding";
  ASSERT_FALSE(s.body.isKinematic()) << "finding the bike while riding does not freeze it";
  ASSERT_TRUE(s.shown()) << "a bike at rest offers getting off";
  // Taken before the first press, so it describes the bike as ridden; the state after the second
  // press must equal it.
  const BikeState riding = StateOf(s.bike);
  const Vec3 stoppedAt = s.bike.transform().position();

  s.press();
  EXPECT_FALSE(s.modes.estadoAtivo());
  EXPECT_TRUE(s.walker.activeSelf());
  EXPECT_FALSE(s.panel.activeSelf());
  EXPECT_TRUE(s.body.isKinematic());
  EXPECT_TRUE(HoldStill::isHeld(s.body, HoldStill::kParking));
  std::vector<Behaviour*> scripts = Ridcore::GameScriptsOn(s.bike);
  // Guards the loop below, which would pass without checking anything if the list came back empty.
  ASSERT_GE(scripts.size(), 3u) << "controller, on-screen controls and crash detector at least";
  for (Behaviour* script : scripts) EXPECT_FALSE(script->enabled()) << typeid(*script).name();
  EXPECT_TRUE(s.bike.GetComponent<BoxCollider>()->enabled()) << "the parked bike keeps its collision box";
  EXPECT_TRUE(s.bike.GetComponent<NetworkTransform>()->enabled()) << "and keeps telling the peers where it is";

  // Measured in the bike's frame, so the check holds for any heading. Height is left out here and
  // checked further down, once the walker has had time to settle.
  const Vec3 beside = s.bike.transform().InverseTransformPoint(s.walker.transform().position());
  EXPECT_NEAR(beside.x, kBeside.x, 0.05f) << "on the bike's left, whichever way it faces";
  EXPECT_NEAR(beside.z, kBeside.z, 0.05f);

  // The throttle stays pressed from here to the end of the test: it must do nothing while parked,
  // and the same press must move the bike once it is given back.
  s.scene.pad().press(Control::Throttle);
  s.scene.run(1);
  EXPECT_LT(math::Distance(s.bike.transform().position(), stoppedAt), 1e-3f) << "the throttle does nothing parked";
  EXPECT_TRUE(s.shown()) << "the walker stands near the bike";
  EXPECT_FALSE(s.bike.GetComponent<Ridcore::MotoRagdoll>()->dislodged.value()) << "parking is no crash";
  EXPECT_GT(s.walker.transform().position().y, -0.1f) << "the walker stands on the ground";

  s.press();
  EXPECT_TRUE(s.modes.estadoAtivo());
  EXPECT_FALSE(s.walker.activeSelf());
  EXPECT_TRUE(s.panel.activeSelf());
  EXPECT_EQ(StateOf(s.bike), riding) << "the bike is given back exactly as it was";
  // Long enough both to cover more than a metre from standstill and for a crash wrongly triggered
  // by the release to show.
  s.scene.run(1.5);
  EXPECT_GT(math::Distance(s.bike.transform().position(), stoppedAt), 1) << "the throttle rides again";
  EXPECT_FALSE(s.bike.GetComponent<Ridcore::MotoRagdoll>()->dislodged.value()) << "the release is no crash either";
}

// Each case changes something before parking. Getting on must restore that changed state and not a
// default in which everything is on: with an empty tank the reasons go from fuel, to fuel and
// parking, and back to fuel, and the body stays kinematic throughout.
TEST(RideWalkSwitch, GettingOnGivesBackWhatOtherReasonsHoldOrSwitchedOff) {
  struct Case {
    const char* name;
    std::function<void(SwitchStage&)> before;
  };
  const Case cases[] = {
      {"a fallen rider: the fall switched the controller off",
       [](SwitchStage& s) {
         s.bike.GetComponent<Ridcore::MotoRagdoll>()->dislodged.setValue(true);
         // The controller is switched off some time after the flag is set, so the snapshot has to
         // wait for it; otherwise it would record a controller that is still on.
         ASSERT_TRUE(s.scene.runUntil([&] { return !s.scene.bike().enabled(); }, 2));
       }},
      {"an empty tank holds the bike", [](SwitchStage& s) { HoldStill::hold(s.body, HoldStill::kFuel); }},
      {"the on-screen controls were off already",
       [](SwitchStage& s) { s.bike.GetComponent<Ridcore::ControladorCelular>()->setEnabled(false); }},
      {"a panel hidden by something else", [](SwitchStage& s) { s.panel.SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchStage s;
    c.before(s);
    s.scene.frames(1);
    const BikeState before = StateOf(s.bike);
    // Kept apart because the panel is not part of BikeState. In the last case it is false before
    // parking and must still be false afterwards.
    const bool panelShown = s.panel.activeSelf();
    s.press();
    ASSERT_TRUE(s.walker.activeSelf());
    s.scene.run(0.5);
    s.press();
    EXPECT_EQ(StateOf(s.bike), before);
    EXPECT_EQ(s.panel.activeSelf(), panelShown) << "only what the switch hid is shown again";
  }
}

// Parking comes between the fall and the recovery here. Getting back on must leave the controller
// off, and the later respawn must still be able to switch it on.
TEST(RideWalkSwitch, AFallenRiderParkedAndBackStillGetsUpWithTheRespawn) {
  SwitchStage s;
  auto& crash = *s.bike.GetComponent<Ridcore::MotoRagdoll>();
  crash.dislodged.setValue(true);
  ASSERT_TRUE(s.scene.runUntil([&] { return !s.scene.bike().enabled(); }, 2));
  s.press();
  s.scene.run(0.5);
  s.press();
  EXPECT_FALSE(s.scene.bike().enabled()) << "still down";
  s.bike.GetComponentInChildren<Ridcore::MotoAnimController>(true)->Respawn();
  EXPECT_TRUE(s.scene.runUntil([&] { return s.scene.bike().enabled(); }, 2)) << "the recovery switches it on";
}

// Follows two reasons on one body, which is free only when none is left. Parking, then fuel added
// and released, leaves parking; fuel added again and a press leaves fuel; releasing that leaves
// nothing and the body moves again.
TEST(RideWalkSwitch, AnEmptyTankStillHoldsTheBikeAfterGettingOnAndFreesItOnlyWhenFilled) {
  SwitchStage s;
  s.press();
  HoldStill::hold(s.body, HoldStill::kFuel);
  HoldStill::release(s.body, HoldStill::kFuel);
  EXPECT_TRUE(s.body.isKinematic()) << "the fuel letting go never frees a parked bike";
  HoldStill::hold(s.body, HoldStill::kFuel);
  s.press();
  EXPECT_TRUE(s.body.isKinematic()) << "getting on never frees a bike the tank holds";
  EXPECT_FALSE(HoldStill::isHeld(s.body, HoldStill::kParking));
  HoldStill::release(s.body, HoldStill::kFuel);
  EXPECT_FALSE(s.body.isKinematic());
}

TEST(RideWalkSwitch, DisablingWhileWalkingGivesBackTheBikeAndReEnablingParksItAgain) {
  SwitchStage s;
  const BikeState riding = StateOf(s.bike);
  s.press();
  ASSERT_TRUE(s.body.isKinematic());
  // Disabling returns the bike and the panel but leaves the walker shown, and that is what makes
  // the switch come back in walking mode when it is enabled again.
  s.modes.setEnabled(false);
  EXPECT_EQ(StateOf(s.bike), riding) << "a switched-off switch holds nothing";
  EXPECT_TRUE(s.panel.activeSelf());
  EXPECT_TRUE(s.walker.activeSelf()) << "the walker is left where it stands";

  s.modes.setEnabled(true);
  s.scene.frames(2);
  EXPECT_FALSE(s.modes.estadoAtivo()) << "the walker is shown: walking";
  EXPECT_TRUE(s.body.isKinematic()) << "the bike is found and parked again";
  EXPECT_FALSE(s.panel.activeSelf());
  // Checks the click listener as well: if enabling again had added a second one, this press would
  // switch twice and end up walking with the bike still parked.
  s.press();
  EXPECT_EQ(StateOf(s.bike), riding) << "one press switches once";
  EXPECT_FALSE(s.walker.activeSelf());
}

TEST(RideWalkSwitch, AReplacedBikeIsFoundAgainAndTheOldOneHoldsNothing) {
  SwitchStage s;
  s.press();
  s.world.Destroy(s.bike);
  GameObject* next = s.world.Instantiate(Ridcore::MotoTemplates::kStreetBike, {8, Ridcore::MotoTemplates::kWheelRadius, 0},
                                         math::kIdentity);
  ASSERT_NE(next, nullptr);
  // The switch looks for bikes by tag, so the replacement stays invisible to it until it is
  // tagged.
  next->setTag(kBikeTag);
  // Leaves a few frames for the switch to drop the destroyed bike and pick up the new one. No
  // press happens in between, so the mode is still walking and the new bike must be parked on
  // being found.
  s.scene.frames(3);
  EXPECT_EQ(s.modes.motoAtual.get(), next);
  EXPECT_TRUE(HoldStill::isHeld(*next->GetComponent<Rigidbody>(), HoldStill::kParking)) << "still walking: parked";
  s.press();
  EXPECT_FALSE(next->GetComponent<Rigidbody>()->isKinematic());
}

TEST(RideWalkSwitch, AStartPointParksTheFoundBikeThereWithoutACrash) {
  SwitchStage s;
  GameObject& start = s.world.CreateGameObject("Inicio");
  // A quarter turn and a jump of about 7 m, both made at once, which a crash detector could
  // mistake for a violent knock.
  start.transform().SetPositionAndRotation({5, Ridcore::MotoTemplates::kWheelRadius, 5}, math::Euler(0, 90, 0));
  s.modes.posicaoInicialMoto.reset(&start);
  s.walker.SetActive(true);  // the scene starts on foot
  // The stage has already run in riding mode, so showing the walker is not enough; disabling and
  // enabling makes the switch read the mode again and look for the bike anew.
  s.modes.setEnabled(false);
  s.modes.setEnabled(true);
  s.scene.frames(2);
  EXPECT_LT(math::Distance(s.bike.transform().position(), start.transform().position()), 1e-3f);
  EXPECT_TRUE(s.body.isKinematic());
  s.press();
  // Runs on after the release because a crash caused by the move could show up only once the body
  // is free again.
  s.scene.run(1);
  EXPECT_FALSE(s.bike.GetComponent<Ridcore::MotoRagdoll>()->dislodged.value()) << "the turn to the start point is no crash";
}

// ---------------------------------------------------------------- the button

namespace {

// A bare target with a body that keeps its velocity, a walker without a
// body, the button and two blockers.
struct OfferStage {
  World world;
  GameObject& target = world.CreateGameObject("Alvo");
  Rigidbody& body = target.AddComponent<Rigidbody>();
  GameObject& walker = world.CreateGameObject("Pedestre");
  GameObject& blocker = world.CreateGameObject("Bloqueio");
  GameObject& listed = world.CreateGameObject("Bloqueio 2");
  Button& button = MakeButton(world, "Botao");
  AtivarPersonagem& offer = world.CreateGameObject("Oferta").AddComponent<AtivarPersonagem>();

  OfferStage() {
    target.setTag(kBikeTag);
    // Without gravity or drag the body keeps exactly the velocity it is given, which the cases
    // right at the 1 m/s limit rely on.
    body.setUseGravity(false);
    body.setDrag(0);
    blocker.SetActive(false);
    listed.SetActive(false);
    offer.personagem = Handle<Transform>(walker.transform());
    // The first tag matches no object, so the search has to go on to the second.
    offer.tagsDoAlvo = {"Nada", kBikeTag};
    offer.botao.reset(&button);
    offer.objetoQueDesativaBotao.reset(&blocker);
    // The null entry checks that an empty slot in the list is passed over and does not hide the
    // blocker after it.
    offer.objetosQueDesativamBotao = {Handle<GameObject>(nullptr), Handle<GameObject>(&listed)};
    world.step(1.0 / 60);
  }
};

}  // namespace

// Both limits are inclusive: 1 m/s and 5 m still show the button, 1.01 m/s and 5.01 m do not.
TEST(RideWalkOffer, TheButtonShowsForAStillBikeOrANearWalkerAndNeverWhileBlocked) {
  struct Case {
    const char* name;
    bool walking;
    // Speed in m/s when riding, distance in metres when walking.
    float speedOrDistance;
    bool shown;
  };
  const Case cases[] = {
      {"riding at rest", false, 0, true},
      {"riding at exactly 1 m/s", false, 1, true},
      {"riding faster", false, 1.01f, false},
      {"walking 5 m away", true, 5, true},
      {"walking 5.01 m away", true, 5.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferStage s;
    // Whether the walker is active selects the rule: speed of the target when hidden, distance to
    // it when shown.
    s.walker.SetActive(c.walking);
    if (c.walking) {
      // The target stands at the origin, so the x coordinate is the distance itself.
      s.walker.transform().setPosition({c.speedOrDistance, 0, 0});
    } else {
      s.body.setVelocity({0, 0, c.speedOrDistance});
    }
    s.world.step(1.0 / 60);
    EXPECT_EQ(s.button.gameObject().activeSelf(), c.shown);
    for (GameObject* blocker : {&s.blocker, &s.listed}) {
      blocker->SetActive(true);
      s.world.step(1.0 / 60);
      EXPECT_FALSE(s.button.gameObject().activeSelf()) << blocker->name() << " blocks it";
      // Switched off again so that the next blocker is tested on its own.
      blocker->SetActive(false);
    }
  }
}

// With a heading of 90 degrees the bike's forward is +x and its left is +z. Half a metre ahead
// gives x = 10 + 0.5 = 10.5 and one metre to the left gives z = 10 + 1 = 11.
TEST(RideWalkOffer, APressPutsTheWalkerBesideTheBikeInItsHeading) {
  OfferStage s;
  s.offer.offsetPosicaoPertoDaMoto = {-1, 0, 0.5f};
  s.target.transform().SetPositionAndRotation({10, 0, 10}, math::Euler(0, 90, 0));  // facing +x: its left is +z
  s.world.step(1.0 / 60);
  s.button.onClick().Invoke();
  // Read without a step in between: the walker is moved by the click itself.
  const Vec3 at = s.walker.transform().position();
  EXPECT_NEAR(at.x, 10.5f, 1e-4f);
  EXPECT_NEAR(at.z, 11, 1e-4f);
}

TEST(RideWalkCameras, TheWalkingCamerasStartOnTheFirstAndEachPressFlipsThem) {
  World world;
  Camera& first = world.CreateGameObject("Camera 1").AddComponent<Camera>();
  Camera& second = world.CreateGameObject("Camera 2").AddComponent<Camera>();
  Button& button = MakeButton(world, "Camera");
  auto& cameras = world.CreateGameObject("Cameras").AddComponent<Ridcore::TrocarCameraAndar>();
  cameras.camera1.reset(&first);
  cameras.camera2.reset(&second);
  cameras.toggleButton.reset(&button);
  world.step(1.0 / 60);
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_FALSE(second.gameObject().activeSelf());
  // Two presses: the first shows the second camera, the next returns to the first. No frame runs
  // between click and check, so the flip has to happen within the click.
  for (const bool firstShown : {false, true}) {
    button.onClick().Invoke();
    EXPECT_EQ(first.gameObject().activeSelf(), firstShown);
    EXPECT_EQ(second.gameObject().activeSelf(), !firstShown);
  }
}
