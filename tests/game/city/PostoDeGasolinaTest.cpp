// The fuel tank and the gas station.

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/city/PostoDeGasolina.h"
#include "game/city/ProximityActivator.h"
#include "game/common/HoldStill.h"
#include "game/common/PrefKeys.h"
#include "tests/game/city/CityStage.h"

namespace {

using namespace Ridcore;
using citytest::CityStage;
using engine::Vec3;

// A pump at x = 1000, the balance holder, the slider and the three buttons
// with the emergency panel.
struct FuelStage {
  CityStage stage;
  ProximityActivator* balance = nullptr;
  PostoDeGasolina* station = nullptr;
  engine::Slider* slider = nullptr;
  engine::Button* refuel = nullptr;
  engine::Button* emergency = nullptr;
  engine::Button* dismiss = nullptr;
  engine::GameObject* panel = nullptr;

  // The balance goes into the prefs before the holder is added, and the starting fuel level is set
  // before the first frame, so both are in place when the components start.
  explicit FuelStage(int32_t saldo, float initialFuel = 100) {
    stage.prefs().SetInt(PrefKeys::kBalance, saldo);
    balance = &stage.object("Atividades").AddComponent<ProximityActivator>();
    balance->targetObject.reset(&stage.object("Coleta", {-500, 0, 0}));
    balance->playerTags = {Tags::kPlayer};
    slider = &stage.world.CreateGameObject("Combustivel").AddComponent<engine::Slider>();
    refuel = &stage.button("Abastecer");
    emergency = &stage.button("Emergencia");
    dismiss = &stage.button("Fechar");
    panel = &stage.object("PainelEmergencia");
    station = &stage.object("Posto").AddComponent<PostoDeGasolina>();
    station->playerTags = {Tags::kPlayer};
    station->cubo.reset(&stage.object("Bomba", {1000, 0, 0}));
    station->abastecerButton.reset(refuel);
    station->emergenciaButton.reset(emergency);
    station->desativarEmergenciaButton.reset(dismiss);
    station->painelEmergencia.reset(panel);
    station->combustivelSlider.reset(slider);
    station->valorCombustivelInicial = initialFuel;
    stage.frame();
  }
  int32_t stored() { return stage.prefs().GetInt(PrefKeys::kBalance, -1); }
  // Asks about the fuel reason alone; a bike held for parking does not count as held here.
  bool held() { return HoldStill::isHeld(stage.body(), HoldStill::kFuel); }
};

TEST(PostoDeGasolina, RidingUsesFuelOnAllThreeAxes) {
  FuelStage s(0);
  EXPECT_FLOAT_EQ(s.slider->maxValue(), 100);
  // Fuel goes at 0.01 per metre: 600 m cost 6, leaving 94. The next leg of 300 up and 400 across
  // is 500 m and costs 5, leaving 89. Ignoring height would give 90.
  s.stage.moveTo({600, 0, 0});
  EXPECT_NEAR(s.station->nivelCombustivel, 94, 1e-3f);
  s.stage.moveTo({600, 300, 400});  // 500 m, vertical motion included
  EXPECT_NEAR(s.station->nivelCombustivel, 89, 1e-3f);
  EXPECT_NEAR(s.slider->value(), 89, 1e-3f);
}

// Follows one tank from low to empty to the emergency refill. The steps build on each other, so
// their order matters.
TEST(PostoDeGasolina, LowTankSlowsAndEmptyTankStopsTheBike) {
  FuelStage s(0, 15);
  s.stage.body().setVelocity({10, 0, 0});
  s.stage.moveTo({1, 0, 0}, 0.2);  // under the low mark: v pulled by 0.5 x 0.2
  // The pull takes 0.5 x 0.2 = 0.1 of the speed, so 10 becomes 9.
  EXPECT_NEAR(s.stage.body().velocity().x, 9, 1e-3f);
  // 1600 m would cost 16, more than the 15 or so left, so the level has to stop at exactly 0 and
  // not go below it.
  s.stage.moveTo({1601, 0, 0});
  EXPECT_EQ(s.station->nivelCombustivel, 0);
  EXPECT_TRUE(s.held());
  EXPECT_TRUE(s.stage.body().isKinematic());
  EXPECT_TRUE(s.emergency->gameObject().activeSelf());
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_TRUE(s.dismiss->gameObject().activeSelf());
  // While empty nothing more is counted.
  s.stage.moveTo({0, 0, 0});
  EXPECT_EQ(s.station->nivelCombustivel, 0);
  // The free emergency refill gives a quarter of the tank and lets the bike go.
  s.emergency->onClick().Invoke();
  EXPECT_FLOAT_EQ(s.station->nivelCombustivel, 25);
  EXPECT_FALSE(s.held());
  EXPECT_FALSE(s.panel->activeSelf());
  // Above 0 the emergency button does nothing.
  s.emergency->onClick().Invoke();
  // A second refill would have read 50.
  EXPECT_FLOAT_EQ(s.station->nivelCombustivel, 25);
}

TEST(PostoDeGasolina, RefuelChargesTheBalanceOnlyWhenItCoversAFullClick) {
  struct Case {
    int32_t saldo;
    float level;
    float after;
    int32_t saldoAfter;
  };
  // A litre costs 10 and a click adds at most 10 litres. The balance is tested against the full
  // 100, but the charge is for the litres that fit: at 97, three litres fit, so 100 - 30 leaves
  // 70.
  const Case cases[] = {
      {99, 99, 99, 99},       // a full click costs 100, even with 1 litre missing
      {100, 97, 100, 70},     // 3 litres for 30
      {500, 95.5f, 100, 455},  // 4.5 litres for 45
      {500, 50, 60, 400},     // a full click: 10 litres for 100
      {500, 100, 100, 500},   // full tank: nothing
  };
  for (const Case& c : cases) {
    FuelStage s(c.saldo, c.level);
    // At the usual rate the 1000 m ride would burn 10 litres and shift each starting level in the
    // table.
    s.station->gastoCombustivelPorDistancia = 0;  // the ride to the pump costs nothing here
    s.stage.moveTo({1000, 0, 2});
    EXPECT_TRUE(s.refuel->gameObject().activeSelf());
    s.refuel->onClick().Invoke();
    EXPECT_FLOAT_EQ(s.station->nivelCombustivel, c.after) << c.saldo << "/" << c.level;
    EXPECT_EQ(s.balance->GetSaldo(), c.saldoAfter) << c.saldo << "/" << c.level;
    // The holder's own figure and the stored one must agree after the charge.
    EXPECT_EQ(s.stored(), c.saldoAfter);
  }
}

TEST(PostoDeGasolina, RefuelAtTheEmptyPumpRestartsTheBike) {
  // 0.01 of fuel lasts about 1 m, so the tank is empty on arrival at the pump.
  FuelStage s(1000, 0.01f);
  s.stage.moveTo({1000, 0, 3});
  EXPECT_TRUE(s.held());
  s.refuel->onClick().Invoke();
  // One click adds 10 litres to 0. It releases the bike but leaves the panel open, unlike the
  // emergency refill, which closes it.
  EXPECT_FLOAT_EQ(s.station->nivelCombustivel, 10);
  EXPECT_FALSE(s.held());
  EXPECT_TRUE(s.panel->activeSelf());  // stays until dismissed
  s.dismiss->onClick().Invoke();
  EXPECT_FALSE(s.panel->activeSelf());
}

// The hold belongs to a body, so a new bike starts without one. The station has to find the object
// by its tag, put it in its slot and hold the new body while the tank is still at 0. The refill at
// the end must then release this body.
TEST(PostoDeGasolina, FindsTheRespawnedBikeAndKeepsAnEmptyTankStopped) {
  FuelStage s(0, 0.01f);
  s.stage.moveTo({5, 0, 0});
  EXPECT_TRUE(s.held());
  s.stage.world.Destroy(s.stage.player);
  s.stage.frame();
  engine::GameObject& respawned = s.stage.object("Moto2", {50, 0, 0});
  respawned.setTag(Tags::kPlayer);
  auto& body = respawned.AddComponent<engine::Rigidbody>();
  s.stage.frames(40);  // the search repeats every 0.5 s
  EXPECT_EQ(s.station->playerSlot.get(), &respawned);
  EXPECT_TRUE(HoldStill::isHeld(body, HoldStill::kFuel));
  s.emergency->onClick().Invoke();
  EXPECT_FALSE(HoldStill::isHeld(body, HoldStill::kFuel));
}

// Holds are kept by reason, and the body stays kinematic while one remains. The refill drops the
// fuel hold, so the parking hold set beforehand must still stop the bike.
TEST(PostoDeGasolina, ReleasingFuelNeverFreesABikeHeldForAnotherReason) {
  FuelStage s(0, 0.01f);
  HoldStill::hold(s.stage.body(), HoldStill::kParking);
  s.stage.moveTo({5, 0, 0});
  s.emergency->onClick().Invoke();
  EXPECT_TRUE(s.stage.body().isKinematic());
  EXPECT_TRUE(HoldStill::isHeld(s.stage.body(), HoldStill::kParking));
}

}  // namespace
