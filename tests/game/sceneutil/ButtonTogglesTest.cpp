// The button toggles: held flags, swapped buttons, tag searches, and the
// game's own component chosen over the engine's.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/sceneutil/ActivateObject.h"
#include "game/sceneutil/AlternarObjetos.h"
#include "game/sceneutil/AtivarBotao.h"
#include "game/sceneutil/AtivarRocam.h"
#include "game/sceneutil/DesativarOutroBotao.h"
#include "game/sceneutil/DisableButtonOnClick.h"
#include "game/sceneutil/NewBehaviourScript.h"
#include "game/sceneutil/ScriptToggle.h"
#include "game/sceneutil/Switch.h"
#include "game/sceneutil/SwitchObjects.h"
#include "game/sceneutil/ToggleObject.h"
#include "game/sceneutil/ToggleObjectAndButtons.h"
#include "tests/game/sceneutil/Stage.h"

namespace {

using Ridcore::testing::Stage;
using namespace Ridcore;

// The panel is active from the start while the toggle's own flag is off. The first press turns the
// flag on and so changes nothing visible; a toggle that read the panel's state would hide it at
// once.
TEST(ButtonToggles, TheHeldFlagDecidesNotTheObjectsState) {
  Stage stage;
  engine::GameObject& shown = stage.object("Painel");
  auto& toggle = stage.add<ActivateObject>();
  toggle.objectToActivate = shown;
  engine::Button& button = stage.button("Botao");
  toggle.button = button;
  stage.frames();
  Stage::click(button);
  EXPECT_TRUE(shown.activeSelf());  // first press: shown (it already was)
  Stage::click(button);
  EXPECT_FALSE(shown.activeSelf());
}

// Both components apply their flag, which is off by default, to their objects when they start, so
// objects that were active in the scene go dark before anything is pressed.
TEST(ButtonToggles, HeldFlagMembersSetTheirStartState) {
  Stage stage;
  engine::GameObject& a = stage.object("A");
  engine::GameObject& b = stage.object("B");
  auto& many = stage.add<SwitchObjects>();
  many.objects = {a, b};
  engine::GameObject& c = stage.object("C");
  auto& one = stage.add<ToggleObject>();
  one.Object2Toggle = c;
  stage.frames();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_FALSE(c.activeSelf());  // StartActive off
  // The methods are called directly, with no button involved; one call turns the flag on and shows
  // the objects.
  many.Switch();
  one.Toggle();
  EXPECT_TRUE(a.activeSelf() && b.activeSelf() && c.activeSelf());
}

// The switch flips its state first and then raises the event for the new one. Starting from on,
// the first call therefore reaches the off handlers and the second the on handlers.
TEST(ButtonToggles, ASwitchSetOnInTheSceneFirstRaisesItsOffHandlers) {
  Stage stage;
  auto& sw = stage.add<Switch>();
  sw.state = true;
  int on = 0;
  int off = 0;
  // OnEnable and OnDisable are events with listeners here, not callbacks from the component's own
  // life cycle.
  sw.OnEnable.AddListener([&] { ++on; });
  sw.OnDisable.AddListener([&] { ++off; });
  sw.SwitchState();
  EXPECT_EQ(off, 1);
  sw.SwitchState();
  EXPECT_EQ(on, 1);
}

TEST(ButtonToggles, SwappingButtonsShowOnlyTheNextAction) {
  Stage stage;
  engine::GameObject& target = stage.object("Alvo", false);
  engine::GameObject& other = stage.object("Outro");
  engine::Button& on = stage.button("Ligar");
  engine::Button& off = stage.button("Desligar");
  auto& swap = stage.add<AlternarObjetos>();
  swap.botaoAtivar = on;
  swap.botaoDesativar = off;
  swap.objetosParaAtivar = {target};
  swap.objetosParaDesativar = {other};
  stage.frames();
  // Hidden at the start, before any click, so that just the action that makes sense next can be
  // pressed.
  EXPECT_FALSE(off.gameObject().activeSelf());
  Stage::click(on);
  EXPECT_TRUE(target.activeSelf());
  EXPECT_FALSE(other.activeSelf());
  EXPECT_FALSE(on.gameObject().activeSelf());
  EXPECT_TRUE(off.gameObject().activeSelf());
  Stage::click(off);
  EXPECT_FALSE(target.activeSelf());
  EXPECT_TRUE(other.activeSelf());
  EXPECT_TRUE(on.gameObject().activeSelf());

  // The second component does the same for a single target. It reuses the target of the first
  // part, which the last click left inactive, so showing it again is a real change.
  engine::Button& show = stage.button("Mostrar");
  engine::Button& hide = stage.button("Esconder");
  auto& pair = stage.add<ToggleObjectAndButtons>();
  pair.targetObject = target;
  pair.activateButton = show;
  pair.deactivateButton = hide;
  stage.frames();
  EXPECT_FALSE(hide.gameObject().activeSelf());
  Stage::click(show);
  EXPECT_TRUE(target.activeSelf());
  EXPECT_TRUE(hide.gameObject().activeSelf());
  EXPECT_FALSE(show.gameObject().activeSelf());
}

TEST(ButtonToggles, TaggedButtonsAreHiddenAndShownAgainOrWarned) {
  Stage stage;
  // A plain object without a button component: the tag alone decides what gets hidden.
  engine::GameObject& tagged = stage.object("Alvo");
  tagged.setTag("BotaoAlvo");
  auto& byTag = stage.add<DisableButtonOnClick>();
  byTag.targetButtonTag = "BotaoAlvo";
  stage.frames();
  byTag.DisableTargetButton();
  EXPECT_FALSE(tagged.activeSelf());
  byTag.EnableTargetButton();  // found among inactive objects too
  EXPECT_TRUE(tagged.activeSelf());

  byTag.targetButtonTag = "Nenhuma";
  byTag.DisableTargetButton();
  byTag.EnableTargetButton();
  // One warning from the disabling call and one from the enabling call, since no object carries
  // the new tag.
  EXPECT_EQ(stage.log->count("Nenhum botão encontrado com a tag especificada."), 2u);
}

// The order in which the components are added decides here: the first one that belongs to the game
// is controlled, whatever stands before it from the engine and after it from the game.
TEST(ButtonToggles, OnlyTheFirstOfTheGamesComponentsIsControlled) {
  Stage stage;
  engine::GameObject& holder = stage.object("Moto");
  holder.AddComponent<engine::BoxCollider>();  // the engine's: never "a script"
  auto& first = holder.AddComponent<NewBehaviourScript>();
  auto& second = holder.AddComponent<ToggleObject>();
  engine::Button& on = stage.button("Ligar");
  auto& control = stage.add<AtivarRocam>();
  control.objetoComScript = holder;
  control.botaoAtivar = on;
  stage.frames();
  // The controlled component is switched off at the start and waits for the button; the other two
  // keep running.
  EXPECT_FALSE(first.enabled());
  EXPECT_TRUE(second.enabled());
  EXPECT_TRUE(holder.GetComponent<engine::BoxCollider>()->enabled());
  Stage::click(on);
  EXPECT_TRUE(first.enabled());
}

TEST(ButtonToggles, MissingReferencesWarnOnceAndWireNothing) {
  Stage stage;
  engine::Button& button = stage.button("Desativa");
  auto& half = stage.add<DesativarOutroBotao>();
  // Just one of the two buttons is assigned, so the component must refuse to work with half a
  // pair.
  half.botaoQueDesativa = button;
  stage.frames(3);
  // Three frames but one message, so the references are checked once and not in each frame.
  EXPECT_EQ(stage.log->count("Por favor, atribua ambos os botões no inspetor."), 1u);
  // The assigned button has no listener either, so pressing it does nothing at all.
  EXPECT_EQ(button.onClick().listenerCount(), 0u);

  auto& unset = stage.add<AtivarBotao>();
  stage.frames();
  EXPECT_TRUE(stage.log->contains("Botão de ativar não foi atribuído!", engine::LogLevel::Warning));
  EXPECT_TRUE(stage.log->contains("Botão de desativar não foi atribuído!", engine::LogLevel::Warning));
  // Called without a target, the method logs a message and returns instead of following the empty
  // reference.
  unset.ActivateObject();
  EXPECT_TRUE(stage.log->contains("Nenhum objeto foi atribuído ao targetObject!"));
}

TEST(ButtonToggles, AScriptToggleFlipsTheComponentsOwnFlag) {
  Stage stage;
  auto& target = stage.add<NewBehaviourScript>("Alvo");
  auto& toggle = stage.add<ScriptToggle>();
  toggle.targetScript = target;
  stage.frames();
  EXPECT_FALSE(target.enabled());
  // Changing the flag from outside separates the two ways of toggling: one that kept its own flag,
  // off since the start, would now turn the component on. This one reads the component and turns
  // it off, unlike ActivateObject above.
  target.setEnabled(true);  // another writer
  toggle.ToggleScript();
  EXPECT_FALSE(target.enabled());
  stage.world->Destroy(target.gameObject());
  stage.frames();
  // There is nothing left to check afterwards; the test passes if the call returns normally.
  toggle.ToggleScript();  // a dead reference is skipped
}

}  // namespace
