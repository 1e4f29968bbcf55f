// Presence and proximity activators: tag lists, distances at their exact
// thresholds, mirrored objects and the shared target.

#include <gtest/gtest.h>

#include "engine/core/TemplateRegistry.h"
#include "game/sceneutil/ActivateOnOtherActive.h"
#include "game/sceneutil/AtivadorPorTagLista.h"
#include "game/sceneutil/AtivarDesativarBotao.h"
#include "game/sceneutil/BotaoProximidade.h"
#include "game/sceneutil/ControladorObjetos.h"
#include "game/sceneutil/InteracaoComObjeto.h"
#include "game/sceneutil/ObjectActivatorByTag.h"
#include "game/sceneutil/ToggleUIButton.h"
#include "tests/game/sceneutil/Stage.h"

namespace {

using Ridcore::testing::Stage;
using namespace Ridcore;

// The door stands in two entries of the list. Finding either tag must be enough, and the entry
// whose tag is missing must not switch it off again.
TEST(Activators, AnObjectNamedByTwoTagsIsActiveWhenEitherIsFound) {
  Stage stage;
  engine::GameObject& door = stage.object("Porta");
  auto& list = stage.add<AtivadorPorTagLista>();
  list.listaTagsObjetos = {{"Chave", {}, door}, {"Cartao", {}, door}};
  stage.frames();
  EXPECT_FALSE(door.activeSelf());
  // One message although two entries name the door: the decision is made for each object, not for
  // each entry.
  EXPECT_EQ(stage.log->count("[AtivadorPorTagLista] Desativando 'Porta'."), 1u);
  stage.object("Cartao").setTag("Cartao");
  stage.frames(30);  // the next pass, 0.5 s later
  EXPECT_TRUE(door.activeSelf());
  // The found objects are kept per entry, so the card's entry holds a live reference while the
  // key's stays empty.
  EXPECT_TRUE(list.listaTagsObjetos[1].objetoEncontrado.alive());
  EXPECT_FALSE(list.listaTagsObjetos[0].objetoEncontrado.alive());
}

TEST(Activators, ANonPositiveIntervalBecomesATenthOfASecond) {
  Stage stage;
  engine::GameObject& light = stage.object("Luz");
  auto& list = stage.add<AtivadorPorTagLista>();
  list.intervaloVerificacao = 0;
  list.listaTagsObjetos = {{"Noite", {}, light}};
  // The first frame brings the first pass, in which the interval of 0 is replaced by 0.1.
  stage.frames(1, 0.05);
  EXPECT_FLOAT_EQ(list.intervaloVerificacao, 0.1f);
  stage.frames(10, 0.05);  // 0.5 s: five more passes
  // The message is counted over the whole run: later passes find the corrected interval and do not
  // repeat it.
  EXPECT_EQ(stage.log->count("intervaloVerificacao <= 0"), 1u);
  // One pass at the start and five in the 0.5 s make six; the bounds leave room for one more or
  // less, since summed float times may fall just before or just after a tenth.
  EXPECT_GE(stage.log->count("Desativando 'Luz'"), 5u);
  EXPECT_LE(stage.log->count("Desativando 'Luz'"), 7u);
}

// One distance with the answer expected from each of three activators, whose limits differ both in
// length and in whether the limit itself still counts.
struct DistanceCase {
  const char* name;
  float distance;
  bool proximityShown;   // BotaoProximidade, 5 m, inclusive
  bool interactShown;    // InteracaoComObjeto, 3 m, strict
  bool buttonsUsable;    // AtivarDesativarBotao, 2 m, strict
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it must stay in the same namespace as DistanceCase.
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class DistanceThresholds : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceThresholds, EachActivatorMeasuresItsOwnWay) {
  const DistanceCase& c = GetParam();
  Stage stage;
  stage.world->templates().add("AlvoModelo", [](engine::World& w) -> engine::GameObject& { return w.CreateGameObject("AlvoModelo"); });
  engine::GameObject& player = stage.object("Piloto");
  player.setTag("Player");
  // The point stays at the origin, so the player's x is the distance that the first two activators
  // measure.
  player.transform().setPosition({c.distance, 0, 0});
  engine::GameObject& point = stage.object("Ponto");

  engine::Button& near = stage.button("Perto");
  auto& proximity = stage.add<BotaoProximidade>();
  // No object carries the first tag, so the search has to go on to the second; the log check at
  // the end confirms which one matched.
  proximity.playerTags = {"Jogador", "Player"};
  proximity.objetoAlvo = point;
  proximity.botoesParaAtivar = {near};

  engine::Button& use = stage.button("Usar");
  auto& interact = player.AddComponent<InteracaoComObjeto>();
  interact.objetoInterativo = point;
  interact.botaoInteracao = use;

  engine::Button& on = stage.button("Ligar");
  engine::Button& off = stage.button("Desligar");
  auto& pair = stage.add<AtivarDesativarBotao>();
  // Without this offset the target would sit 1 m above the point, and a player 2 m away would be
  // the square root of 5, about 2.24 m, from it, which is no longer the exact threshold.
  pair.transform().setPosition({0, -1, 0});  // the target appears 1 m above: at the point
  pair.botaoAtivar = on;
  pair.botaoDesativar = off;
  pair.alvo = "AlvoModelo";
  pair.cuboVerificador = player;

  stage.frames(2);
  EXPECT_EQ(near.gameObject().activeSelf(), c.proximityShown);
  EXPECT_EQ(use.gameObject().activeSelf(), c.interactShown);
  // This activator leaves its buttons visible and changes whether they can be pressed, so
  // interactable is read here, not activeSelf.
  EXPECT_EQ(on.interactable(), c.buttonsUsable);
  EXPECT_EQ(off.interactable(), c.buttonsUsable);
  EXPECT_TRUE(stage.log->contains("Player encontrado com a tag: Player"));
}

// The distances 2, 3 and 5 sit exactly on the three limits and, being whole numbers, are exact as
// floats. At 2 and 3 the strict comparisons already fail, while at 5 the inclusive one still
// holds. The case names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Distances, DistanceThresholds,
                         ::testing::Values(DistanceCase{"Close", 1, true, true, true},
                                           DistanceCase{"ExactlyTwo", 2, true, true, false},
                                           DistanceCase{"ExactlyThree", 3, true, false, false},
                                           DistanceCase{"ExactlyFive", 5, true, false, false},
                                           DistanceCase{"Far", 6, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both pairs name the same template and watch the same cube. One object tagged "Alvo" at the end
// means that the second pair took over the target already there instead of creating another.
TEST(Activators, TwoButtonPairsShareTheFirstTarget) {
  Stage stage;
  stage.world->templates().add("AlvoModelo", [](engine::World& w) -> engine::GameObject& { return w.CreateGameObject("AlvoModelo"); });
  engine::GameObject& cube = stage.object("Cubo");
  for (const char* name : {"Par1", "Par2"}) {
    auto& pair = stage.add<AtivarDesativarBotao>(name);
    pair.botaoAtivar = stage.button(std::string(name) + "Ligar");
    pair.botaoDesativar = stage.button(std::string(name) + "Desligar");
    pair.alvo = "AlvoModelo";
    pair.cuboVerificador = cube;
  }
  stage.frames();
  EXPECT_EQ(stage.world->FindGameObjectsWithTag("Alvo").size(), 1u);
}

// Objects are paired by position in the two lists, so lists of different length must leave the
// controlled object alone. It starts inactive while the checked one is active, so even a partial
// mirroring would show.
TEST(Activators, MismatchedListsChangeNothingAndAreReported) {
  Stage stage;
  engine::GameObject& check = stage.object("A");
  engine::GameObject& control = stage.object("B", false);
  auto& mirror = stage.add<ActivateOnOtherActive>();
  mirror.objectsToCheck = {check, check, check};
  mirror.objectsToControl = {control, control, control, control};
  stage.frames(3);
  EXPECT_FALSE(control.activeSelf());
  // Three frames, three messages: the lengths are compared again in each frame.
  EXPECT_EQ(stage.log->count("The number of objects to check does not match"), 3u);
  // Now three face three, and the next frame mirrors the active object without any restart.
  mirror.objectsToControl.pop_back();
  stage.frames();
  EXPECT_TRUE(control.activeSelf());
}

TEST(Activators, AnEmptyListKeepsTheControlledObjectActive) {
  Stage stage;
  engine::GameObject& shown = stage.object("Mostrado", false);
  auto& controller = stage.add<ControladorObjetos>();
  // objetos1 is left empty on purpose: with nothing in the list that could be active, the object
  // is switched on although it started inactive.
  controller.objeto2 = shown;
  stage.frames();
  EXPECT_TRUE(shown.activeSelf());
  engine::GameObject& busy = stage.object("Ocupado");
  // The list is read anew while running, so an active object added later hides the controlled one
  // in the next frame.
  controller.objetos1 = {busy};
  stage.frames();
  EXPECT_FALSE(shown.activeSelf());
}

TEST(Activators, TheButtonFollowsTheOtherObjectsOwnFlag) {
  Stage stage;
  // The inactive parent makes the two readings differ: the child's own flag is on, but it is not
  // active in the hierarchy. A check of the hierarchy would leave the button visible.
  engine::GameObject& parent = stage.object("Pai", false);
  engine::GameObject& other = stage.object("Outro");
  other.transform().SetParent(&parent.transform());
  engine::Button& button = stage.button("Botao");
  button.gameObject().setTag("BotaoUI");
  auto& toggle = stage.add<ToggleUIButton>();
  toggle.objectTag = "BotaoUI";
  toggle.outroObjeto = other;
  stage.frames(2);
  EXPECT_TRUE(stage.log->contains("Botão UI encontrado e slot preenchido com sucesso."));
  EXPECT_FALSE(button.gameObject().activeSelf());  // its own flag is on, though its parent is off
  other.SetActive(false);
  stage.frames();
  // The button comes back although it was inactive itself, so being hidden does not lose it to the
  // activator.
  EXPECT_TRUE(button.gameObject().activeSelf());
}

TEST(Activators, ATaggedObjectsPresenceShowsItsPairAndItsAbsenceHidesIt) {
  Stage stage;
  engine::GameObject& badge = stage.object("Selo", false);
  auto& byTag = stage.add<ObjectActivatorByTag>();
  // The tag stands first and the object it shows second. No object has the tag yet, so the badge
  // has to stay hidden after the first frame.
  byTag.targetObjects = {{"Entrega", badge}};
  stage.frames();
  EXPECT_FALSE(badge.activeSelf());
  engine::GameObject& parcel = stage.object("Pacote");
  parcel.setTag("Entrega");
  stage.frames();
  EXPECT_TRUE(badge.activeSelf());
  // Destroying the parcel, and not merely untagging it, also shows that the activator copes with
  // an object it had found before.
  stage.world->Destroy(parcel);
  stage.frames(2);
  EXPECT_FALSE(badge.activeSelf());
}

}  // namespace
