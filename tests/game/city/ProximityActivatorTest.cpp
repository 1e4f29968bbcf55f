// The wheelie bonus, the delivery run and the balance label.

#include <gtest/gtest.h>

#include "engine/text/CurrentCulture.h"
#include "game/city/ProximityActivator.h"
#include "game/common/PrefKeys.h"
#include "tests/game/city/CityStage.h"

namespace {

using namespace Ridcore;
using citytest::CityStage;
using engine::Vec3;

// A pickup point at x = 100, two drop-off points far from it, a cargo
// object and two GPS objects found by tag, the two labels and the buttons.
struct DeliveryStage {
  CityStage stage;
  ProximityActivator* hud = nullptr;
  engine::Text* saldo = nullptr;
  engine::Text* wheelie = nullptr;
  engine::Button* pickup = nullptr;
  engine::Button* blocking = nullptr;
  engine::GameObject* dropA = nullptr;
  engine::GameObject* dropB = nullptr;
  engine::GameObject* cargo = nullptr;

  // The culture is set first so that the first label text is formatted with it. The last step is
  // one frame, which lets the component start and hide the cargo.
  explicit DeliveryStage(const std::string& culture = "pt-BR") {
    engine::SetCurrentCulture(stage.world, engine::Culture(culture));
    saldo = &stage.label("Saldo");
    wheelie = &stage.label("Wheelie");
    pickup = &stage.button("Coletar");
    blocking = &stage.button("Bloqueio");
    // Starts hidden because an active blocking button suspends counting, paying and switching.
    blocking->gameObject().SetActive(false);
    cargo = &stage.object("Carga");
    cargo->setTag("Carga");
    for (const char* gps : {"GPS1", "GPS2"}) stage.object(gps).setTag(gps);
    // The two points are 3 units apart, so a bike at x = 1.5 is equally near both.
    dropA = &stage.object("EntregaA", {0, 0, 300});
    dropB = &stage.object("EntregaB", {3, 0, 300});
    hud = &stage.object("Atividades").AddComponent<ProximityActivator>();
    hud->targetObject.reset(&stage.object("Coleta", {100, 0, 0}));
    hud->activateButton.reset(pickup);
    // The first tag matches no object on this stage, so the search has to go on to the second.
    hud->playerTags = {"NaoExiste", Tags::kPlayer};
    hud->objectTagToActivate = "Carga";
    hud->gpsTags = {"GPS1", "GPS2"};
    hud->finalizarObjects = {engine::Handle<engine::GameObject>(dropA), engine::Handle<engine::GameObject>(dropB)};
    hud->saldoText.reset(saldo);
    hud->wheelieText.reset(wheelie);
    hud->disableWheelieButton.reset(blocking);
    stage.frame();
  }
  int32_t stored() { return stage.prefs().GetInt(PrefKeys::kBalance, -1); }
};

TEST(ProximityActivator, BalanceLabelFollowsTheCurrentCulture) {
  // The culture changes the decimal separator; the R$ prefix stays the same in both.
  for (const auto& [culture, text] : {std::pair{"pt-BR", "R$150,00"}, std::pair{"en-US", "R$150.00"}}) {
    DeliveryStage s(culture);
    s.hud->SetSaldo(150);
    EXPECT_EQ(s.saldo->text(), text) << culture;
    EXPECT_EQ(s.stored(), 150);
  }
}

TEST(ProximityActivator, WheelieEndPaysTheRoundedBonus) {
  struct Case {
    int frames;
    double dt;
    int32_t paid;
    const char* shown;
  };
  // Rate 5 per second: 2 x 0.25 s = 2.5 -> 2 (half to even), 0.7 s = 3.5 -> 4, 0.05 s = 0.25 -> 0.
  const Case cases[] = {{2, 0.25, 2, "+R$2,00"}, {7, 0.1, 4, "+R$4,00"}, {1, 0.05, 0, "+R$0,00"}};
  for (const Case& c : cases) {
    DeliveryStage s;
    // Starting from 10 tells an added bonus from a balance overwritten by it, also in the case
    // that pays 0.
    s.hud->SetSaldo(10);
    s.stage.bike().isOnWheelie = true;
    s.stage.frames(c.frames, c.dt);
    EXPECT_TRUE(s.wheelie->gameObject().activeSelf());
    s.stage.bike().isOnWheelie = false;
    // The bonus is paid in the first frame that sees the wheelie flag off.
    s.stage.frame();
    EXPECT_EQ(s.hud->GetSaldo(), 10 + c.paid) << c.frames << "x" << c.dt;
    EXPECT_EQ(s.stored(), 10 + c.paid);
    // The final text shows the rounded amount that was paid, while the running label shows
    // fractions such as 2,50.
    EXPECT_EQ(s.wheelie->text(), c.shown);
    EXPECT_EQ(s.saldo->text(), "R$" + std::to_string(10 + c.paid) + ",00");
    // The label lingers 2 s, then hides.
    s.stage.frames(21, 0.1);
    EXPECT_FALSE(s.wheelie->gameObject().activeSelf());
  }
}

// The scale swells from 1 to 1.2 over the first second, so 0.5 s gives 1.1. The text at that
// moment is the unrounded bonus, 5 x 0.5 = 2.5.
TEST(ProximityActivator, WheelieLabelPulsesAndShowsTheRunningBonus) {
  DeliveryStage s;
  s.stage.bike().isOnWheelie = true;
  s.stage.frames(2, 0.25);  // pulseTime 0.5: halfway up the swell
  EXPECT_EQ(s.wheelie->text(), "+R$2,50");
  EXPECT_NEAR(s.wheelie->transform().localScale().x, 1.1f, 1e-4f);
  s.stage.frames(2, 0.25);  // pulseTime 1: the peak
  EXPECT_NEAR(s.wheelie->transform().localScale().x, 1.2f, 1e-4f);
}

// Walks one run in order: near the pickup, click, ride off, arrive. Cargo, GPS and buttons are
// checked on the way, because each step depends on the state left by the one before.
TEST(ProximityActivator, DeliveryRunPaysBetweenItsBoundsOnce) {
  DeliveryStage s;
  EXPECT_FALSE(s.cargo->activeSelf());  // hidden by the cargo finder at start
  EXPECT_FALSE(s.pickup->gameObject().activeSelf());
  s.stage.moveTo({102, 0, 0});
  EXPECT_TRUE(s.pickup->gameObject().activeSelf());
  s.pickup->onClick().Invoke();
  EXPECT_TRUE(s.cargo->activeSelf());
  EXPECT_TRUE(s.hud->isObjectActivated);
  int gpsShown = 0;
  for (const auto& gps : s.hud->gpsObjects) gpsShown += gps->activeSelf() ? 1 : 0;
  // Exactly one of the two GPS objects is shown; the test counts them because it does not rely on
  // which one it is.
  EXPECT_EQ(gpsShown, 1);
  s.stage.moveTo({50, 0, 0});
  EXPECT_FALSE(s.pickup->gameObject().activeSelf());

  // Both drop-off points are within reach: one run pays once.
  s.stage.moveTo({1.5f, 0, 300});
  // No balance was set beforehand, so the whole balance is the reward. The amount is not fixed,
  // hence the bounds.
  const int32_t reward = s.hud->GetSaldo();
  EXPECT_GE(reward, 300);
  EXPECT_LE(reward, 699);
  EXPECT_EQ(s.stored(), reward);
  EXPECT_FALSE(s.cargo->activeSelf());
  EXPECT_FALSE(s.dropA->activeSelf());
  EXPECT_EQ(s.saldo->text(), "R$" + std::to_string(reward) + ",00");
  // No run in progress: reaching a drop-off pays nothing more.
  s.stage.frames(3);
  // The bike still stands at the drop-off, so a run that had not been closed would pay again in
  // these frames.
  EXPECT_EQ(s.hud->GetSaldo(), reward);
}

// Blocking postpones the work and does not cancel it. The wheelie ends and the bike reaches a
// drop-off while the button is active; the run, the count and the pickup button must stay as they
// were until the button goes away, and one frame then settles everything.
TEST(ProximityActivator, BlockingButtonStopsCountingPayingAndSwitching) {
  DeliveryStage s;
  s.stage.moveTo({100, 0, 0});
  s.pickup->onClick().Invoke();
  s.stage.bike().isOnWheelie = true;
  s.stage.frames(2, 0.25);  // 2.5 counted
  s.blocking->gameObject().SetActive(true);
  s.stage.bike().isOnWheelie = false;
  s.stage.moveTo({0, 0, 300});
  s.stage.frames(5);
  EXPECT_EQ(s.hud->GetSaldo(), 0);
  EXPECT_TRUE(s.hud->isObjectActivated);
  EXPECT_TRUE(s.pickup->gameObject().activeSelf());  // not switched off while blocked
  EXPECT_TRUE(s.hud->isCountingWheelie);
  s.blocking->gameObject().SetActive(false);
  s.stage.frame();
  // The kept bonus (2.5 -> 2) and the delivery reward are both paid.
  EXPECT_GE(s.hud->GetSaldo(), 302);
  EXPECT_FALSE(s.hud->isObjectActivated);
}

TEST(ProximityActivator, OnlyAPlayerFoundByTagCounts) {
  DeliveryStage s;
  // The tag is cleared after the stage has already run a frame with it, so a player remembered
  // from that frame must not count either. Otherwise 1.5 s at 5 per second would have built a
  // bonus of 7.5.
  s.stage.player.setTag("");
  s.stage.bike().isOnWheelie = true;
  s.stage.frames(3, 0.5);
  EXPECT_EQ(s.hud->wheelieBonus, 0);
  EXPECT_TRUE(s.stage.log->contains("Nenhum jogador com as tags especificadas foi encontrado."));
}

}  // namespace
