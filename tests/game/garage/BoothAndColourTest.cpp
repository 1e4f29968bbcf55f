// The customisation booth (reach, holding the bike still, hiding the
// options and respawn controls) and the colour editor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/RectTransform.h"
#include "game/common/HoldStill.h"
#include "game/garage/AcionarBotao.h"
#include "game/garage/AtivarDesativarCoisaOficina.h"
#include "game/garage/BikeColour.h"
#include "game/garage/ChangeColor.h"
#include "tests/game/garage/GarageStage.h"

namespace Ridcore {
namespace {

using testing::GarageStage;
using engine::Vec4;

// A booth at the origin (reach 2 m) with a customisation object and two
// customisation buttons, the options canvas and the (hidden) respawn button
// tagged for hiding, and a player bike with a rigid body out of reach.
struct Booth {
  // Members are built in declaration order and the references below are made from this stage's
  // world, so the stage has to come first.
  GarageStage s;
  engine::Button& enter = s.button("Entrar");
  engine::Button& leave = s.button("Sair");
  engine::Button& part = s.button("Peca");
  engine::Button& colour = s.button("Cor");
  engine::GameObject& workshop = s.world.CreateGameObject("Oficina");
  engine::GameObject& options = s.world.CreateGameObject("CanvasOpcoes");
  engine::GameObject& respawn = s.world.CreateGameObject("BotaoRespawn");
  engine::GameObject& bike = s.world.CreateGameObject("Moto");
  engine::Rigidbody& body = bike.AddComponent<engine::Rigidbody>();
  AcionarBotao& booth = s.world.CreateGameObject("Cabine").AddComponent<AcionarBotao>();

  // Wires everything before the first frame, then runs that frame with the bike at 10 m against a
  // reach of 2 m. Each test therefore begins with a booth that has already run once and found no
  // one near.
  Booth() {
    options.setTag("HudOpcoes");
    respawn.setTag("HudRespawn");
    // Hidden before the booth ever runs, so that a test can tell restoring the earlier state from
    // simply showing the control.
    respawn.SetActive(false);
    bike.setTag("Player");
    // With gravity on, the bike would fall during the frames and its distance to the booth would
    // drift.
    body.setUseGravity(false);
    bike.transform().setPosition({10, 0, 0});
    booth.botaoEspecifico = enter;
    booth.botaoDesativar = leave;
    booth.botoes = {part, colour};
    booth.objetoPersonalizado = workshop;
    booth.tagDoAlvo = "Player";
    booth.tagObjeto = "HudOpcoes";
    booth.tagObjeto2 = "HudRespawn";
    s.frame();
  }
  // The booth notices a new distance during a frame, so the move and the frame go together.
  void moveTo(engine::Vec3 p) {
    bike.transform().setPosition(p);
    s.frame();
  }
  // The flags stand for enter, leave, the first part button, the workshop object and the options
  // canvas, in that order. The colour button and the respawn button are left out; the respawn
  // button is checked on its own.
  std::vector<bool> shown() {
    return {enter.gameObject().activeSelf(), leave.gameObject().activeSelf(), part.gameObject().activeSelf(),
            workshop.activeSelf(), options.activeSelf()};
  }
  // Asks for the workshop reason alone, so a hold for some other reason would not count.
  bool held() { return HoldStill::isHeld(body, HoldStill::kWorkshop); }
};

TEST(AcionarBotao, ShowsItsButtonsOnlyStrictlyWithinReach) {
  struct Case {
    engine::Vec3 at;
    bool near;
  };
  Booth b;
  // Exactly 2 m counts as out of reach, a negative offset counts by its size, and height counts as
  // much as ground distance. The rows share one booth and alternate between near and far, so each
  // row has to change the state left by the one before.
  for (const Case& c : std::vector<Case>{{{1.9f, 0, 0}, true}, {{2, 0, 0}, false}, {{0, 0, -0.5f}, true}, {{0, 3, 0}, false}}) {
    b.moveTo(c.at);
    EXPECT_EQ(b.booth.alvoProximo, c.near) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_EQ(b.enter.gameObject().activeSelf(), c.near);
    EXPECT_EQ(b.leave.gameObject().activeSelf(), c.near);
  }
}

TEST(AcionarBotao, EnteringHoldsTheBikeAndHidesTheRespawnControlsLeavingGivesThemBack) {
  Booth b;
  b.moveTo({1, 0, 0});
  // Being near shows just the two booth buttons. The part button, the workshop and the bike are
  // left alone until enter is pressed, and the options stay visible.
  EXPECT_EQ(b.shown(), (std::vector<bool>{true, true, false, false, true}));
  b.enter.onClick().Invoke();
  EXPECT_EQ(b.shown(), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_TRUE(b.held());
  EXPECT_TRUE(b.body.isKinematic());
  // The distance is looked at again in later frames; this shows that finding the bike still near
  // does not undo the hold.
  b.s.frames(3);
  EXPECT_TRUE(b.held()) << "staying in the booth keeps it held";

  b.leave.onClick().Invoke();
  EXPECT_EQ(b.shown(), (std::vector<bool>{true, true, false, false, true}));
  EXPECT_FALSE(b.respawn.activeSelf()) << "the respawn button was hidden before and stays so";
  EXPECT_FALSE(b.held());
  // The body was not kinematic before the hold, so that is the state it gets back.
  EXPECT_FALSE(b.body.isKinematic());
}

TEST(AcionarBotao, ABikeCarriedAwayWhileHeldIsReleasedAndTheControlsComeBack) {
  Booth b;
  b.moveTo({1, 0, 0});
  b.enter.onClick().Invoke();
  // Nobody presses leave here. The frame inside moveTo has to see the distance, let the body go,
  // bring the options back and also hide the enter and leave buttons, which pressing leave would
  // keep visible.
  b.moveTo({200, 0, 0});  // a respawn that got through, or any teleport
  EXPECT_FALSE(b.held());
  EXPECT_EQ(b.shown(), (std::vector<bool>{false, false, false, false, true}));
}

TEST(AcionarBotao, ABoothSwitchedOffWhileInUseLetsTheBikeGo) {
  Booth b;
  b.moveTo({1, 0, 0});
  b.enter.onClick().Invoke();
  // No frame follows before the checks, so the release has to happen as part of the switching off.
  // A check made once per frame would come too late.
  b.booth.gameObject().SetActive(false);
  EXPECT_FALSE(b.held());
  EXPECT_TRUE(b.options.activeSelf());
}

TEST(AcionarBotao, ADestroyedBikeIsLetGoAndTheNextOneInReachIsTaken) {
  Booth b;
  b.moveTo({1, 0, 0});
  b.enter.onClick().Invoke();
  b.s.world.Destroy(b.bike);
  b.s.frames(2);  // destroyed at the end of a frame, seen gone in the next
  // The options return although leave was not pressed and the held body no longer exists, so the
  // clean-up can't depend on reaching that body.
  EXPECT_TRUE(b.options.activeSelf());
  engine::GameObject& next = b.s.world.CreateGameObject("Moto2");
  next.setTag("Player");
  auto& body = next.AddComponent<engine::Rigidbody>();
  body.setUseGravity(false);
  next.transform().setPosition({0.5f, 0, 0});
  b.s.frame();
  // Pressing enter again shows that losing the first bike ended the earlier session: the same
  // button now holds the new body.
  b.enter.onClick().Invoke();
  EXPECT_TRUE(HoldStill::isHeld(body, HoldStill::kWorkshop));
}

TEST(AcionarBotao, TheFirstBodyInReachIsKeptWhileThereAndTheNextIsTakenOnceItGoes) {
  Booth b;
  b.moveTo({1, 0, 0});
  // This bike is not positioned, so it stays where objects are created, inside the reach. From
  // here on two tagged bodies are near the booth at once.
  engine::GameObject& other = b.s.world.CreateGameObject("Outra");
  other.setTag("Player");
  auto& otherBody = other.AddComponent<engine::Rigidbody>();
  otherBody.setUseGravity(false);
  b.s.frame();
  EXPECT_EQ(b.booth.motoRigidbody.get(), &b.body) << "a later one within reach does not replace it";
  b.enter.onClick().Invoke();
  EXPECT_FALSE(HoldStill::isHeld(otherBody, HoldStill::kWorkshop));
  b.leave.onClick().Invoke();

  b.moveTo({50, 0, 0});  // the first one rides on; the other still stands in the booth
  // Together with the frame in moveTo this makes two, which leaves room for dropping the first
  // body in one frame and taking the other in the next.
  b.s.frame();
  EXPECT_EQ(b.booth.motoRigidbody.get(), &otherBody);
}

TEST(AtivarDesativarCoisaOficina, ShowsAndHidesItsList) {
  GarageStage s;
  auto& toggle = s.world.CreateGameObject("Alternar").AddComponent<AtivarDesativarCoisaOficina>();
  engine::Button& on = s.button("Mostrar");
  engine::Button& off = s.button("Esconder");
  auto list = s.models("Luz", 2);
  toggle.activateButton = on;
  toggle.deactivateButton = off;
  toggle.objectsToToggle = list;
  s.frame();
  // The models start out shown, so hiding comes first; pressing the show button first would prove
  // nothing.
  off.onClick().Invoke();
  EXPECT_EQ(testing::Shown(list), (std::vector<bool>{false, false}));
  on.onClick().Invoke();
  EXPECT_EQ(testing::Shown(list), (std::vector<bool>{true, true}));
}

// Two bikes, each painted with its own copy of one paint, a colour editor
// on the first and the scene's picker.
struct Paint {
  // Comes before the other members because the buttons, the editor and the picker are all created
  // in its world.
  GarageStage s;
  std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("moto.pintura");
  // Both copies come from one shared material, so the tests can check that painting this one
  // leaves its sibling and the source unchanged.
  std::shared_ptr<engine::Material> mine = shared->Instantiate();
  std::shared_ptr<engine::Material> theirs = shared->Instantiate();
  engine::Button& open = s.button("AbrirCor");
  engine::Button& close = s.button("FecharCor");
  ChangeColor& editor = s.world.CreateGameObject("Cor").AddComponent<ChangeColor>();
  // The editor is not handed this picker anywhere, so it has to find it through the world.
  engine::ColorPicker& picker =
      engine::ColorPicker::Build(s.world, engine::RectTransform::Create(s.world, "Canvas").transform());

  // The copies were made by the member initialisers, before this body runs, so colouring the
  // shared material would come too late for them and each gets the colour itself.
  Paint() {
    shared->setColor({0.8f, 0.1f, 0.1f, 1});
    mine->setColor({0.8f, 0.1f, 0.1f, 1});
    theirs->setColor({0.8f, 0.1f, 0.1f, 1});
    editor.changeColorButton = open;
    editor.finalizeButton = close;
    editor.materialToChange = mine;
    editor.colourKey = "CorMoto_MotoRua";
    s.frame();
  }
  // Moves the open picker's sliders to `c`.
  void edit(const Vec4& c) {
    // Channels 0 to 3 are red, green, blue and alpha. They are set one by one, so going from (0.8,
    // 0.1, 0.1, 1) to (0, 0.5, 1, 1) passes through (0, 0.1, 0.1, 1) and (0, 0.5, 0.1, 1) first.
    for (int channel = 0; channel < 4; ++channel) picker.channelSlider(channel).setValue(c[channel]);
  }
};

TEST(ChangeColor, PreviewsConfirmsStoresAndRepaintsOnlyItsOwnBike) {
  Paint p;
  p.open.onClick().Invoke();
  ASSERT_TRUE(p.picker.isOpen());
  EXPECT_EQ(p.picker.title().text(), "Escolha uma cor");
  // Nothing has been confirmed yet, so the picker opens at the colour the material has now.
  EXPECT_EQ(p.picker.color(), Vec4(0.8f, 0.1f, 0.1f, 1));
  p.edit({0, 0.5f, 1, 1});
  EXPECT_EQ(p.mine->color(), Vec4(0, 0.5f, 1, 1)) << "a live preview";
  p.picker.confirmButton().onClick().Invoke();
  EXPECT_TRUE(p.s.log->contains("Cor confirmada: RGBA(0.000, 0.500, 1.000, 1.000)", engine::LogLevel::Info));
  // Stored as four numbers with three decimals, separated by commas. BikeColour reads this same
  // form back under the same key, so the two must change together.
  EXPECT_EQ(p.s.prefs().GetString("CorMoto_MotoRua"), "0.000,0.500,1.000,1.000");
  EXPECT_EQ(p.theirs->color(), Vec4(0.8f, 0.1f, 0.1f, 1));
  EXPECT_EQ(p.shared->color(), Vec4(0.8f, 0.1f, 0.1f, 1));
  p.close.onClick().Invoke();
  EXPECT_FALSE(p.picker.isOpen());
}

TEST(ChangeColor, ClosingUnconfirmedKeepsThePreviewAndReopensAtTheConfirmedColour) {
  Paint p;
  p.open.onClick().Invoke();
  p.edit({0.2f, 0.2f, 0.2f, 1});
  p.picker.confirmButton().onClick().Invoke();
  // A second edit without confirming splits the two states: the material shows yellow while the
  // stored colour is still 0.2 grey. Reopening must start from the confirmed grey, not from what
  // the material shows.
  p.edit({1, 1, 0, 1});
  p.close.onClick().Invoke();
  EXPECT_EQ(p.mine->color(), Vec4(1, 1, 0, 1));
  EXPECT_EQ(p.s.prefs().GetString("CorMoto_MotoRua"), "0.200,0.200,0.200,1.000");
  p.open.onClick().Invoke();
  EXPECT_EQ(p.picker.color(), Vec4(0.2f, 0.2f, 0.2f, 1));
}

TEST(ChangeColor, AnEditorSwitchedOffClosesThePickerItOpened) {
  Paint p;
  p.open.onClick().Invoke();
  // Closing has to follow from the switching off itself, as no frame runs before the check.
  p.editor.gameObject().SetActive(false);
  EXPECT_FALSE(p.picker.isOpen());
  p.edit({0, 0, 0, 1});  // no handler of the editor left to call
  EXPECT_EQ(p.mine->color(), Vec4(0.8f, 0.1f, 0.1f, 1));
}

TEST(ChangeColor, WithoutAMaterialOpeningDoesNothing) {
  Paint p;
  // Cleared after the first frame has run, so the editor must look at the material when the button
  // is pressed and not just once at the start.
  p.editor.materialToChange = nullptr;
  p.open.onClick().Invoke();
  EXPECT_FALSE(p.picker.isOpen());
}

TEST(BikeColour, TheStoredColourPaintsTheBikeAndABadOneIsLeftAlone) {
  struct Case {
    const char* stored;
    Vec4 colour;
    bool warned;
  };
  // The bad rows fail in different ways: three channels in place of four, a channel above 1, and
  // text that is no number. Each must leave the paint's own colour whole, with no channel taken
  // over, and log the warning.
  for (const Case& c : std::vector<Case>{{"0.000,0.500,1.000,1.000", {0, 0.5f, 1, 1}, false},
                                         {"0.1,0.2,0.3", {0.8f, 0.1f, 0.1f, 1}, true},
                                         {"2,0,0,1", {0.8f, 0.1f, 0.1f, 1}, true},
                                         {"azul", {0.8f, 0.1f, 0.1f, 1}, true}}) {
    // A new stage for each row keeps a warning or a stored colour from one row out of the next.
    GarageStage s;
    s.prefs().SetString("CorMoto_MotoRua", c.stored);
    auto paint = std::make_shared<engine::Material>("moto.pintura (Instance)");
    paint->setColor({0.8f, 0.1f, 0.1f, 1});
    auto& colour = s.world.CreateGameObject("Moto").AddComponent<BikeColour>();
    colour.paint = paint;
    colour.colourKey = "CorMoto_MotoRua";
    s.frame();
    EXPECT_EQ(paint->color(), c.colour) << c.stored;
    EXPECT_EQ(s.log->contains("Cor guardada inválida", engine::LogLevel::Warning), c.warned) << c.stored;
  }
}

}  // namespace
}  // namespace Ridcore
