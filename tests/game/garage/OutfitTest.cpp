// The outfit: the selector cycles and stores each category, the keeper on a
// rider shows the stored choice, and the three helpers (dependents, the
// slot hider, tap-move-return).

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "game/garage/ManterObjetosPorCategoria.h"
#include "game/garage/SelecionarObjetosPorCategoria.h"
#include "game/garage/SkinAtivacao.h"
#include "game/garage/SlotBasedDeactivator.h"
#include "game/garage/SwapPosition.h"
#include "tests/game/garage/GarageStage.h"

namespace Ridcore {
namespace {

using testing::GarageStage;
using testing::Shown;

// Caps of 4, shirts of 3, trousers of 2, sneakers of 2, glasses of 2, with
// all buttons and cameras.
struct Selector {
  // Held by reference so that a selector and a rider can share one world and its preferences. The
  // stage must outlive this struct.
  GarageStage& s;
  SelecionarObjetosPorCategoria& selector =
      s.world.CreateGameObject("Roupas").AddComponent<SelecionarObjetosPorCategoria>();
  // Filled in the order of kOutfitCategories but read by enum value, so the two orders have to
  // agree.
  std::vector<engine::Camera*> cameras;
  std::vector<engine::Button*> changes;
  engine::Camera& overview = s.camera("CameraRoupas");
  engine::Button& camerasAway = s.button("VisaoGeral");
  engine::Button& show = s.button("Roupas");
  engine::Button& hide = s.button("Voltar");

  // The sizes are indexed by enum value, so there must be one for each category; 0 makes an empty
  // list. No frame runs here, which lets a test store preferences or add a rider before anything
  // starts.
  explicit Selector(GarageStage& stage, std::vector<int> sizes = {4, 3, 2, 2, 2}) : s(stage) {
    for (OutfitCategory c : kOutfitCategories) {
      // The category's number is part of the name, so the four caps become Modelo0_0 to Modelo0_3
      // if their enum value is 0.
      selector.models(c) = s.models("Modelo" + std::to_string(static_cast<int>(c)) + "_", sizes[static_cast<size_t>(c)]);
      cameras.push_back(&s.camera("Camera" + std::to_string(static_cast<int>(c))));
      changes.push_back(&s.button("Trocar" + std::to_string(static_cast<int>(c))));
      selector.camera(c) = *cameras.back();
      selector.changeButton(c) = *changes.back();
    }
    selector.cameraMostrarTrocas = overview;
    selector.botaoDesativarCameras = camerasAway;
    selector.botaoMostrarTrocas = show;
    selector.botaoEsconderTrocas = hide;
  }
  // Runs the button's handlers at once, without a frame, so a test can check the stored index
  // straight after it.
  void press(OutfitCategory c) { changes[static_cast<size_t>(c)]->onClick().Invoke(); }
  std::vector<bool> camerasShown() {
    std::vector<bool> shown;
    for (engine::Camera* camera : cameras) shown.push_back(camera->gameObject().activeSelf());
    return shown;
  }
};

// A rider wearing the same lists (its own models) under a keeper.
struct Rider {
  // The rider has models of its own and no reference to a selector. What links the two is the
  // stage they share, through the stored indices.
  GarageStage& s;
  ManterObjetosPorCategoria& keeper = s.world.CreateGameObject("Piloto").AddComponent<ManterObjetosPorCategoria>();
  // The default sizes repeat the selector's, so a stored index wraps to the same position in both.
  // Passing other sizes to just one of them would break that match.
  explicit Rider(GarageStage& stage, std::vector<int> sizes = {4, 3, 2, 2, 2}) : s(stage) {
    for (OutfitCategory c : kOutfitCategories) {
      keeper.models(c) = s.models("Veste" + std::to_string(static_cast<int>(c)) + "_", sizes[static_cast<size_t>(c)]);
    }
  }
};

TEST(SelecionarObjetosPorCategoria, StartsOnModelZeroWithTheChangeButtonsAndCamerasHidden) {
  GarageStage s;
  Selector sel(s);
  s.frame();
  // Nothing is stored on a new stage, so each category falls back to index 0.
  EXPECT_EQ(Shown(sel.selector.bones), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Shown(sel.selector.oculos), (std::vector<bool>{true, false}));
  EXPECT_EQ(sel.camerasShown(), std::vector<bool>(5, false));
  for (engine::Button* change : sel.changes) EXPECT_FALSE(change->gameObject().activeSelf());
  EXPECT_FALSE(sel.overview.gameObject().activeSelf());
  EXPECT_TRUE(sel.show.gameObject().activeSelf());
  EXPECT_FALSE(sel.hide.gameObject().activeSelf());

  // The show and hide buttons take turns: opening the choices hides the one and reveals the other,
  // along with the overview camera and all five change buttons.
  sel.show.onClick().Invoke();
  for (engine::Button* change : sel.changes) EXPECT_TRUE(change->gameObject().activeSelf());
  EXPECT_TRUE(sel.overview.gameObject().activeSelf());
  EXPECT_FALSE(sel.show.gameObject().activeSelf());
  EXPECT_TRUE(sel.hide.gameObject().activeSelf());
}

TEST(SelecionarObjetosPorCategoria, EachChangeCyclesItsCategoryShowsItsCameraAndStores) {
  GarageStage s;
  Selector sel(s);
  s.frame();
  struct Case {
    OutfitCategory category;
    const char* key;
    int presses, stored;
  };
  // From index 0 the result is the presses modulo the list size: 4 presses over 4 caps return to
  // 0, 2 over 3 shirts give 2, and 3 over 2 sneakers give 1.
  for (const Case& c : std::vector<Case>{{OutfitCategory::Cap, "BoneSelecionado", 4, 0},
                                         {OutfitCategory::Shirt, "CamisaSelecionada", 2, 2},
                                         {OutfitCategory::Trousers, "CalcaSelecionada", 1, 1},
                                         {OutfitCategory::Sneakers, "TenisSelecionado", 3, 1},
                                         {OutfitCategory::Glasses, "OculosSelecionado", 1, 1}}) {
    for (int i = 0; i < c.presses; ++i) sel.press(c.category);
    // The fallback of -1 keeps a key that was not written from passing as a stored 0, which is the
    // cap's expected value.
    EXPECT_EQ(s.prefs().GetInt(c.key, -1), c.stored) << c.key;
    std::vector<bool> models(sel.selector.models(c.category).size(), false);
    models[static_cast<size_t>(c.stored)] = true;
    EXPECT_EQ(Shown(sel.selector.models(c.category)), models) << c.key;
    // The rows run on one stage, so the camera of the previous category has to be off again by now
    // for a single true to match.
    std::vector<bool> cameras(5, false);
    cameras[static_cast<size_t>(c.category)] = true;
    EXPECT_EQ(sel.camerasShown(), cameras) << c.key;
  }
  sel.camerasAway.onClick().Invoke();
  EXPECT_EQ(sel.camerasShown(), std::vector<bool>(5, false));
}

TEST(SelecionarObjetosPorCategoria, BadStoredIndicesWarnAndWrap) {
  struct Case {
    int stored;
    int shown, afterPress;
  };
  // With 4 caps the wrap is a floor modulo: 7 gives 3, -1 gives 3, -6 gives 2 (since -6 + 8 = 2)
  // and INT_MAX gives 3. A press then moves on from the wrapped index, so -6 leads to 3 and the
  // others to 0.
  for (const Case& c : std::vector<Case>{{7, 3, 0}, {-1, 3, 0}, {-6, 2, 3}, {INT_MAX, 3, 0}}) {
    GarageStage s;
    // Has to be stored before the first frame, which is when the selector reads it.
    s.prefs().SetInt("BoneSelecionado", c.stored);
    Selector sel(s);
    s.frame();
    EXPECT_TRUE(s.log->contains("Índice inválido: " + std::to_string(c.stored) + ", total de objetos: 4",
                                engine::LogLevel::Warning));
    std::vector<bool> shown(4, false);
    shown[static_cast<size_t>(c.shown)] = true;
    EXPECT_EQ(Shown(sel.selector.bones), shown) << c.stored;
    sel.press(OutfitCategory::Cap);
    // The fallback of -9 matches no stored or expected value in the table, so a missing key would
    // fail the check.
    EXPECT_EQ(s.prefs().GetInt("BoneSelecionado", -9), c.afterPress) << c.stored;
  }
}

TEST(SelecionarObjetosPorCategoria, AnEmptyCategoryWarnsShowsItsCameraAndCountsUpWithoutOverflow) {
  GarageStage s;
  // One below the limit, so the first press reaches INT_MAX and the second would overflow if the
  // index were simply increased.
  s.prefs().SetInt("OculosSelecionado", INT_MAX - 1);
  // With no glasses there is no list size to wrap by, and a modulo by zero is undefined, so the
  // index counts up and stops at INT_MAX.
  Selector sel(s, {4, 3, 2, 2, 0});
  s.frame();
  EXPECT_TRUE(s.log->contains("A lista de objetos está vazia ou nula.", engine::LogLevel::Warning));
  sel.press(OutfitCategory::Glasses);
  EXPECT_EQ(s.prefs().GetInt("OculosSelecionado"), INT_MAX);
  EXPECT_EQ(sel.camerasShown(), (std::vector<bool>{false, false, false, false, true}));
  sel.press(OutfitCategory::Glasses);
  EXPECT_EQ(s.prefs().GetInt("OculosSelecionado"), INT_MAX);
}

TEST(ManterObjetosPorCategoria, ShowsTheStoredChoiceAndFollowsTheSelectorInTheNextFrame) {
  GarageStage s;
  s.prefs().SetInt("CamisaSelecionada", 2);
  Selector sel(s);
  Rider rider(s);
  s.frame();
  // The stored shirt 2 is picked up in the very first frame, while the cap, which has no stored
  // value, shows model 0.
  EXPECT_EQ(Shown(rider.keeper.camisas), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Shown(rider.keeper.bones), (std::vector<bool>{true, false, false, false}));
  // The cap goes from 0 to 1, and the shirt from 2 round to 0. The presses write the preferences
  // at once; the rider's models follow in the frame after.
  sel.press(OutfitCategory::Cap);
  sel.press(OutfitCategory::Shirt);
  s.frame();
  EXPECT_EQ(Shown(rider.keeper.bones), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Shown(rider.keeper.camisas), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(rider.keeper.boneSelecionadoIndex, 1);
}

TEST(ManterObjetosPorCategoria, ABadStoredIndexWarnsOnceAndWraps) {
  GarageStage s;
  // With 2 sneakers, -3 wraps to 1, since -3 + 4 = 1.
  s.prefs().SetInt("TenisSelecionado", -3);
  Rider rider(s);
  s.frames(5);
  EXPECT_EQ(Shown(rider.keeper.tenis), (std::vector<bool>{false, true}));
  // The bad value stays in the preferences for all five frames, so a count of one shows that the
  // warning is not repeated on each read.
  EXPECT_EQ(s.log->count("Roupa guardada fora da lista em 'TenisSelecionado'"), 1u);
}

TEST(ManterObjetosPorCategoria, TheOutfitComesBackAfterARestart) {
  // Declared before both stages, so it is destroyed after them and the file is removed once nobody
  // uses it.
  testing::PrefsFile file;
  {
    // The inner scope destroys this stage, and its preferences with it, before the second stage
    // opens the same file. No save is called here, so the choices must reach the file without one.
    GarageStage first(file.path);
    Selector sel(first);
    first.frame();
    sel.press(OutfitCategory::Trousers);
    sel.press(OutfitCategory::Glasses);
  }
  GarageStage restarted(file.path);
  Rider rider(restarted);
  restarted.frame();
  EXPECT_EQ(Shown(rider.keeper.calcas), (std::vector<bool>{false, true}));
  EXPECT_EQ(Shown(rider.keeper.oculos), (std::vector<bool>{false, true}));
  // The caps were not pressed in the first run, so they come back at index 0.
  EXPECT_EQ(Shown(rider.keeper.bones), (std::vector<bool>{true, false, false, false}));
}

TEST(SkinAtivacao, ADependentInTwoPairsHidesOnlyWhenBothPrincipalsAreOff) {
  GarageStage s;
  auto& skin = s.world.CreateGameObject("Pele").AddComponent<SkinAtivacao>();
  engine::GameObject& a = s.world.CreateGameObject("CamisaA");
  engine::GameObject& b = s.world.CreateGameObject("CamisaB");
  engine::GameObject& arms = s.world.CreateGameObject("Bracos");
  // The arms depend on both shirts. Judged pair by pair, the first pair would hide them while the
  // second shirt is still on, so the pairs sharing a dependent have to be combined before it is
  // shown or hidden.
  skin.paresDeObjetos = {{a, arms}, {b, arms}};
  a.SetActive(false);
  s.frame();
  EXPECT_TRUE(arms.activeSelf());
  b.SetActive(false);
  s.frame();
  EXPECT_FALSE(arms.activeSelf());
  a.SetActive(true);
  s.frame();
  EXPECT_TRUE(arms.activeSelf());
}

// Frames where nothing changed are passed over; each kind of change is
// still seen on the next frame.
TEST(SkinAtivacao, EveryChangeIsSeenAfterQuietFrames) {
  GarageStage s;
  auto& skin = s.world.CreateGameObject("Pele").AddComponent<SkinAtivacao>();
  engine::GameObject& shirt = s.world.CreateGameObject("Camisa");
  engine::GameObject& vest = s.world.CreateGameObject("Colete");
  engine::GameObject& arms = s.world.CreateGameObject("Bracos");
  engine::GameObject& gloves = s.world.CreateGameObject("Luvas");
  skin.paresDeObjetos = {{shirt, arms}, {vest, gloves}};
  vest.SetActive(false);
  // Several equal frames let the component settle into passing over unchanged ones. Each change
  // below then has to be noticed from that state.
  for (int quiet = 0; quiet < 3; ++quiet) s.frame();
  ASSERT_TRUE(arms.activeSelf());
  ASSERT_FALSE(gloves.activeSelf());

  // Here the dependent changes and its principal does not, so watching the principals alone would
  // miss it.
  gloves.SetActive(true);  // shown by something else
  s.frame();
  EXPECT_FALSE(gloves.activeSelf()) << "its principal is still off";

  // A destroyed principal is not treated like one switched off: the arms keep the state they had
  // and are not hidden.
  s.world.Destroy(shirt);
  s.frame();  // the shirt dies at the end of this frame
  s.frame();
  EXPECT_TRUE(arms.activeSelf()) << "a pair whose principal died is passed over, as when it is missing";

  skin.paresDeObjetos[1] = {arms, gloves};  // same count, another pair
  s.frame();
  // The gloves now follow the arms, which are shown, so they turn on even though the vest is still
  // off.
  EXPECT_TRUE(gloves.activeSelf());
}

TEST(SlotBasedDeactivator, HidesTheActiveSlotsWhileTheTaggedObjectIsPresentAndBringsBackTheLast) {
  GarageStage s;
  auto& hider = s.world.CreateGameObject("Ocultar").AddComponent<SlotBasedDeactivator>();
  auto slots = s.models("Bone", 3);
  // Hidden before the helmet appears, so the component has nothing to do with this slot and must
  // not bring it back later.
  slots[1]->SetActive(false);
  // Each slot is a list of its own, here with a single model.
  hider.objetosSlots = {{slots[0]}, {slots[1]}, {slots[2]}};
  hider.tagDoObjeto = "Capacete";
  s.frame();
  EXPECT_EQ(Shown(slots), (std::vector<bool>{true, false, true}));
  engine::GameObject& helmet = s.world.CreateGameObject("Capacete");
  helmet.setTag("Capacete");
  s.frame();
  EXPECT_EQ(Shown(slots), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(s.log->contains("Desativando objeto: Bone2", engine::LogLevel::Info));
  // Switching the tagged object off counts as its absence; it doesn't have to be destroyed.
  helmet.SetActive(false);
  s.frame();
  // Slot 0 was hidden by the component too but stays hidden, because a later slot took its place
  // as the one to restore.
  EXPECT_EQ(Shown(slots), (std::vector<bool>{false, false, true})) << "only the last one hidden comes back";
  EXPECT_TRUE(s.log->contains("Objeto reativado com sucesso: Bone2", engine::LogLevel::Info));
}

TEST(SlotBasedDeactivator, NothingHiddenMeansNothingToBringBack) {
  GarageStage s;
  auto& hider = s.world.CreateGameObject("Ocultar").AddComponent<SlotBasedDeactivator>();
  // No slots are set, so the helmet's arrival hides nothing, and its departure leads to the
  // warning instead of a restore.
  hider.tagDoObjeto = "Capacete";
  engine::GameObject& helmet = s.world.CreateGameObject("Capacete");
  helmet.setTag("Capacete");
  s.frame();
  helmet.SetActive(false);
  s.frame();
  EXPECT_TRUE(s.log->contains("Nenhum objeto foi desativado, portanto, nada para reativar.", engine::LogLevel::Warning));
}

// A box in front of a camera at the origin looking down +z, a target point
// and the two swapped objects; a tap at the screen's centre hits the box.
struct Swap {
  // The input driver and all the objects below are made from this stage's world, so it has to be
  // built first.
  GarageStage s;
  engine::InputDriver input{s.world};
  engine::GameObject& cameraObject = s.world.CreateGameObject("Main Camera");
  engine::GameObject& box = s.world.CreateGameObject("Caixa");
  engine::GameObject& target = s.world.CreateGameObject("Alvo");
  engine::GameObject& first = s.world.CreateGameObject("Primeiro");
  engine::GameObject& second = s.world.CreateGameObject("Segundo");
  SwapPosition& swap = s.world.CreateGameObject("Troca").AddComponent<SwapPosition>();

  Swap() {
    // Makes (400, 300) the exact centre of the screen, which is where tap() points. The box lies
    // straight ahead of that point, at z = 5.
    input.setScreenSize(800, 600);
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    box.AddComponent<engine::BoxCollider>();
    box.transform().setPosition({0, 0, 5});
    target.transform().setPosition({3, 0, 0});
    // The destination and the two swapped objects are set before the frame below, so the component
    // first runs with everything in place.
    swap.targetPosition = target.transform();
    swap.firstObject = first;
    swap.secondObject = second;
    s.frame();
  }
  // Press and release each get a frame of their own, so the component can see the button go down
  // before it comes up.
  void tap() {
    input.mouseMoved({400, 300});
    input.mouseButtonDown(0);
    s.frame();
    input.mouseButtonUp(0);
    s.frame();
  }
};

TEST(SwapPosition, ATapSelectsTheObjectHitWhichMovesAndReturns) {
  Swap w;
  w.tap();
  // Asserted, not just expected, because the moves below depend on the box being selected.
  ASSERT_EQ(w.swap.selectedObject.get(), &w.box);
  EXPECT_TRUE(w.first.activeSelf());
  EXPECT_FALSE(w.second.activeSelf());
  w.swap.MoveObject();
  EXPECT_EQ(w.box.transform().position(), engine::Vec3(3, 0, 0));
  EXPECT_FALSE(w.first.activeSelf());
  EXPECT_TRUE(w.second.activeSelf());
  // The second call must not take (3, 0, 0) as the place to return to, or ReturnObject would leave
  // the box at the target. It has to go back to (0, 0, 5).
  w.swap.MoveObject();  // moved already: stays
  w.swap.ReturnObject();
  EXPECT_EQ(w.box.transform().position(), engine::Vec3(0, 0, 5));
  EXPECT_TRUE(w.first.activeSelf());
}

TEST(SwapPosition, WithoutAMainCameraATapSelectsNothing) {
  Swap w;
  w.s.world.Destroy(w.cameraObject);
  // Destroyed objects go at the end of a frame, so without this one the tap could still find the
  // camera.
  w.s.frame();
  w.tap();
  EXPECT_FALSE(w.swap.selectedObject.alive());
  EXPECT_TRUE(w.s.log->contains("sem câmera principal", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace Ridcore
