// Part slots: a holder shows one model per slot and stores the shown index;
// the workshop's part buttons cycle the slots of this peer's holder and show
// one close-up camera at a time.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/garage/ActivateFirstObjectOnly.h"
#include "game/garage/IndexCycle.h"
#include "game/garage/OficinaPilotos.h"
#include "tests/game/garage/GarageStage.h"

namespace Ridcore {
namespace {

using testing::GarageStage;
using testing::Shown;
using Models = std::vector<engine::Handle<engine::GameObject>>;

TEST(IndexCycle, WrapsByFloorModuloAndStepsWithoutOverflow) {
  struct Case {
    int index;
    size_t count;
    int wrapped, next;
  };
  // Wrapping uses floor modulo, so negatives count back from the end: -4 in 3 gives 2 (-4 + 6),
  // and INT_MIN in 3 gives 1. The next index is taken from the wrapped one: INT_MAX in 4 wraps to
  // 3 and moves on to 0, where adding 1 first would overflow.
  for (const Case& c : std::vector<Case>{{0, 3, 0, 1},
                                         {2, 3, 2, 0},
                                         {5, 3, 2, 0},
                                         {-1, 3, 2, 0},
                                         {-4, 3, 2, 0},
                                         {INT_MAX, 4, 3, 0},
                                         {INT_MIN, 3, 1, 2},
                                         {7, 1, 0, 0}}) {
    EXPECT_EQ(IndexCycle::wrap(c.index, c.count), c.wrapped) << c.index << " in " << c.count;
    EXPECT_EQ(IndexCycle::next(c.index, c.count), c.next) << c.index << " in " << c.count;
  }
  EXPECT_EQ(IndexCycle::plusOne(4), 5);
  // Stops at the limit, for counting where there is no list to wrap by.
  EXPECT_EQ(IndexCycle::plusOne(INT_MAX), INT_MAX);
}

// A bike with an exhaust slot of three models and a seat slot of two.
struct Bike {
  // Members are built in declaration order, whatever the order of the initialiser list. The root
  // must come before the holder, which is added to it.
  GarageStage& stage;
  engine::GameObject& root;
  Models exhausts, seats;
  ActivateFirstObjectOnly& holder;

  explicit Bike(GarageStage& s, const std::string& id = "MotoRua")
      : stage(s),
        root(s.world.CreateGameObject("Moto")),
        exhausts(s.models("Escapamento", 3)),
        seats(s.models("Banco", 2)),
        holder(root.AddComponent<ActivateFirstObjectOnly>()) {
    // The id becomes part of each preference key, as in Activate_MotoRua_Peca_Banco_Index, so two
    // bikes with one id would share their choices. It is set before any frame, as the holder reads
    // its stored indices in the first.
    holder.instanceID = id;
    // Each entry holds the slot's name, its models and the index of the one shown. The name is
    // what AlterarObjeto looks up and also goes into the key.
    holder.pecas = {{"Escapamento", exhausts, 0}, {"Banco", seats, 0}};
  }
};

TEST(ActivateFirstObjectOnly, CyclesASlotRoundAndStoresEverySlot) {
  GarageStage s;
  Bike bike(s);
  s.frame();
  EXPECT_EQ(Shown(bike.exhausts), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Shown(bike.seats), (std::vector<bool>{true, false}));
  EXPECT_FALSE(s.prefs().HasKey("Activate_MotoRua_Peca_Escapamento_Index")) << "starting stores nothing";

  // Presses one to three lead to index 1, 2 and back to 0, which is (press + 1) % 3 in the loop
  // below.
  const std::vector<std::vector<bool>> expected{{false, true, false}, {false, false, true}, {true, false, false}};
  for (size_t press = 0; press < expected.size(); ++press) {
    bike.holder.AlterarObjeto("Escapamento");
    EXPECT_EQ(Shown(bike.exhausts), expected[press]) << "press " << press;
    EXPECT_EQ(s.prefs().GetInt("Activate_MotoRua_Peca_Escapamento_Index", -1), static_cast<int>((press + 1) % 3));
  }
  // One press writes the index of each slot, not just the one that changed, so the seat's key now
  // exists with its starting 0.
  EXPECT_EQ(s.prefs().GetInt("Activate_MotoRua_Peca_Banco_Index", -1), 0) << "the untouched slot is stored too";
  EXPECT_EQ(Shown(bike.seats), (std::vector<bool>{true, false}));
}

TEST(ActivateFirstObjectOnly, UnknownNamesAndEmptySlotsChangeAndStoreNothing) {
  GarageStage s;
  Bike bike(s);
  // A slot with a name but no models: the first frame warns about it, and a press on it must
  // neither divide by its size nor store anything.
  bike.holder.pecas.push_back({"Carenagem", {}, 0});
  s.frame();
  EXPECT_TRUE(s.log->contains("A peça 'Carenagem' ou sua lista de objetos está nula.", engine::LogLevel::Warning));
  bike.holder.AlterarObjeto("escapamento");  // names are case-sensitive
  bike.holder.AlterarObjeto("Carenagem");
  EXPECT_EQ(Shown(bike.exhausts), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(s.prefs().HasKey("Activate_MotoRua_Peca_Escapamento_Index"));
}

TEST(ActivateFirstObjectOnly, OnlyTheFirstOfTwoSameNamedSlotsCycles) {
  GarageStage s;
  Bike bike(s);
  Models other = s.models("Outro", 2);
  // The second slot starts at index 1 of 2, so a press that reached it as well would wrap it to 0
  // and show the other model.
  bike.holder.pecas = {{"Escapamento", bike.exhausts, 0}, {"Escapamento", other, 1}};
  s.frame();
  bike.holder.AlterarObjeto("Escapamento");
  EXPECT_EQ(bike.holder.pecas[0].activeObjectIndex, 1);
  EXPECT_EQ(Shown(other), (std::vector<bool>{false, true}));
}

TEST(ActivateFirstObjectOnly, BadStoredIndicesWarnAndWrapIntoTheSlot) {
  struct Case {
    int stored;
    std::vector<bool> shown;
    int afterPress;
  };
  // In a slot of 3, 5 and -1 both wrap to 2, -3 wraps to 0 and INT_MAX to 1. The press then moves
  // on from there, giving 0, 0, 1 and 2.
  for (const Case& c : std::vector<Case>{{5, {false, false, true}, 0},
                                         {-1, {false, false, true}, 0},
                                         {-3, {true, false, false}, 1},
                                         {INT_MAX, {false, true, false}, 2}}) {
    GarageStage s;
    s.prefs().SetInt("Activate_MotoRua_Peca_Escapamento_Index", c.stored);
    Bike bike(s);
    s.frame();
    EXPECT_TRUE(s.log->contains("Índice ativo fora do alcance para a peça 'Escapamento'.", engine::LogLevel::Warning))
        << c.stored;
    EXPECT_EQ(Shown(bike.exhausts), c.shown) << c.stored;
    bike.holder.AlterarObjeto("Escapamento");
    EXPECT_EQ(s.prefs().GetInt("Activate_MotoRua_Peca_Escapamento_Index", -1), c.afterPress) << c.stored;
  }
}

TEST(ActivateFirstObjectOnly, APressOnAnIndexSetOutOfRangeWrapsInsteadOfReadingPastTheList) {
  GarageStage s;
  Bike bike(s);
  // The stored index is checked in this first frame. The bad value is set after it, so the press
  // has to do its own wrapping.
  s.frame();
  bike.holder.pecas[0].activeObjectIndex = -7;  // -7 wraps to 2, so the next is 0
  bike.holder.AlterarObjeto("Escapamento");
  EXPECT_EQ(bike.holder.pecas[0].activeObjectIndex, 0);
  EXPECT_TRUE(bike.exhausts[0]->activeSelf());
}

TEST(ActivateFirstObjectOnly, WithoutAnIdItLeavesTheSceneAsItIs) {
  GarageStage s;
  s.prefs().SetInt("Activate__Peca_Escapamento_Index", 2);
  Bike bike(s, "");
  s.frame();
  EXPECT_TRUE(s.log->contains("Instance ID não foi configurado para ActivateFirstObjectOnly!", engine::LogLevel::Error));
  // All three models stay shown, just as they were created: without an id the holder neither
  // applies a stored index nor hides anything.
  EXPECT_EQ(Shown(bike.exhausts), (std::vector<bool>{true, true, true}));
}

TEST(ActivateFirstObjectOnly, TheChoiceComesBackAfterARestartAndIdsKeepApart) {
  testing::PrefsFile file;
  {
    // The scope ends this stage before the next one opens the same file, which stands for closing
    // and restarting the game.
    GarageStage first(file.path);
    Bike street(first, "MotoRua");
    Bike sport(first, "MotoEsportiva");
    first.frame();
    // Two presses take the street bike's exhaust from 0 to 2, and one takes its seat to 1. The
    // sport bike has slots of the same names but is not pressed, so any mixing of ids would show
    // in it after the restart.
    street.holder.AlterarObjeto("Escapamento");
    street.holder.AlterarObjeto("Escapamento");
    street.holder.AlterarObjeto("Banco");
  }
  GarageStage restarted(file.path);
  Bike street(restarted, "MotoRua");
  Bike sport(restarted, "MotoEsportiva");
  restarted.frame();
  EXPECT_EQ(Shown(street.exhausts), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Shown(street.seats), (std::vector<bool>{false, true}));
  EXPECT_EQ(Shown(sport.exhausts), (std::vector<bool>{true, false, false}));
}

// The workshop: an exhaust button with its close-up camera and a button
// that puts it away, and a seat button with its camera.
struct Workshop {
  // The workshop gets no reference to a bike, so it has to find the holder in this stage's world.
  GarageStage& s;
  engine::Button& exhaust = s.button("BotaoEscapamento");
  engine::Button& exhaustAway = s.button("FecharEscapamento");
  engine::Button& seat = s.button("BotaoBanco");
  engine::Camera& exhaustCamera = s.camera("CameraEscapamento");
  engine::Camera& seatCamera = s.camera("CameraBanco");
  OficinaPilotos& workshop = s.world.CreateGameObject("Oficina").AddComponent<OficinaPilotos>();

  explicit Workshop(GarageStage& stage) : s(stage) {
    // Cameras are created active, so both are hidden first; otherwise a test could not tell that a
    // press switched one on.
    exhaustCamera.gameObject().SetActive(false);
    seatCamera.gameObject().SetActive(false);
    workshop.instanceID = "Oficina";
    // An entry holds the slot name, its button, its close-up camera, the button that puts the
    // camera away and the workshop's copy of the index. The seat has no button to put its camera
    // away, so that field is left empty.
    workshop.pecasBotoes = {{"Escapamento", exhaust, exhaustCamera, exhaustAway, 0}, {"Banco", seat, seatCamera, {}, 0}};
  }
};

TEST(OficinaPilotos, APartButtonCyclesTheSlotStoresItsCopyAndShowsOneCloseUp) {
  GarageStage s;
  Bike bike(s);
  Workshop w(s);
  s.frame();
  w.exhaust.onClick().Invoke();
  EXPECT_EQ(Shown(bike.exhausts), (std::vector<bool>{false, true, false}));
  // The index is stored twice: by the holder under the bike's id and by the workshop under its
  // own. The exhaust press also writes the seat's copy, still 0.
  EXPECT_EQ(s.prefs().GetInt("Oficina_Oficina_Peca_Escapamento_Index", -1), 1);
  EXPECT_EQ(s.prefs().GetInt("Oficina_Oficina_Peca_Banco_Index", -1), 0);
  EXPECT_TRUE(w.exhaustCamera.gameObject().activeSelf());

  w.seat.onClick().Invoke();
  EXPECT_FALSE(w.exhaustCamera.gameObject().activeSelf()) << "one close-up at a time";
  EXPECT_TRUE(w.seatCamera.gameObject().activeSelf());
  EXPECT_EQ(s.prefs().GetInt("Activate_MotoRua_Peca_Banco_Index", -1), 1);

  // This press brings the exhaust camera back in place of the seat's, so there is an open close-up
  // for the next press to put away.
  w.exhaust.onClick().Invoke();
  w.exhaustAway.onClick().Invoke();
  EXPECT_FALSE(w.exhaustCamera.gameObject().activeSelf());
  // Besides hiding the camera, the button must also clear the handle that remembers which close-up
  // is open.
  EXPECT_FALSE(w.workshop.cameraAtivaAtual.alive());
}

TEST(OficinaPilotos, AButtonMatchingNoSlotStoresZeroAsItsCopy) {
  GarageStage s;
  Bike bike(s);
  Workshop w(s);
  w.workshop.pecasBotoes[1].nome = "Guidao";
  // A leftover value that must not survive: with no slot of this name on the bike, the press
  // stores 0 in its place.
  w.workshop.pecasBotoes[1].currentObjectIndex = 4;
  s.frame();
  w.seat.onClick().Invoke();
  EXPECT_EQ(s.prefs().GetInt("Oficina_Oficina_Peca_Guidao_Index", -1), 0);
  EXPECT_EQ(Shown(bike.seats), (std::vector<bool>{true, false}));
}

TEST(OficinaPilotos, FindsTheBikeThatCameAfterItAndTheOneShownNow) {
  GarageStage s;
  Workshop w(s);
  s.frame();
  EXPECT_TRUE(s.log->contains("ActivateFirstObjectOnly não foi encontrado!", engine::LogLevel::Warning));
  // The lookup found no holder, so the press must store no copy either; a stored index would
  // describe a bike that isn't there.
  w.exhaust.onClick().Invoke();  // no bike yet: nothing to change
  EXPECT_FALSE(s.prefs().HasKey("Oficina_Oficina_Peca_Escapamento_Index"));

  Bike first(s, "MotoRua");
  Bike second(s, "MotoEsportiva");
  s.frame();
  w.exhaust.onClick().Invoke();
  // Both bikes are active at this point, and the one created first is the one changed.
  EXPECT_EQ(Shown(first.exhausts), (std::vector<bool>{false, true, false}));
  // An inactive bike must be passed over, so a holder found earlier can't simply be kept: the next
  // press has to reach the second bike, taking it from 0 to 1.
  first.root.SetActive(false);  // the menu moved on to the second bike
  w.exhaust.onClick().Invoke();
  EXPECT_EQ(Shown(second.exhausts), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(s.prefs().GetInt("Activate_MotoEsportiva_Peca_Escapamento_Index", -1), 1);
}

TEST(OficinaPilotos, RestoresItsStoredCopies) {
  GarageStage s;
  s.prefs().SetInt("Oficina_Oficina_Peca_Banco_Index", 1);
  Bike bike(s);
  Workshop w(s);
  s.frame();
  // The copy comes from the workshop's own key, not from the bike, which has nothing stored here.
  // The exhaust has no stored copy and stays at 0.
  EXPECT_EQ(w.workshop.pecasBotoes[1].currentObjectIndex, 1);
  EXPECT_EQ(w.workshop.pecasBotoes[0].currentObjectIndex, 0);
}

}  // namespace
}  // namespace Ridcore
