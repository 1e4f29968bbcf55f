// Whole-unit money arithmetic and the two holders of the stored balance.

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/text/CurrentCulture.h"
#include "game/city/Money.h"
#include "game/city/ProximityActivator.h"
#include "game/city/SpecialButtonManager.h"
#include "game/common/PrefKeys.h"
#include "tests/game/city/CityStage.h"

namespace {

using namespace Ridcore;
using citytest::CityStage;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Money, SumsSaturateInsteadOfWrapping) {
  struct Case {
    int32_t a;
    int64_t b;
    int32_t expected;
  };
  const Case cases[] = {
      {100, 50, 150},
      {kMax - 10, 500, kMax},
      {kMax, std::numeric_limits<int64_t>::max(), kMax},
      {kMin + 10, -500, kMin},
      {kMin, std::numeric_limits<int64_t>::min(), kMin},
      {kMax, -1, kMax - 1},
      {-5, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Money::add(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(Money, RoundsHalfToEvenAndSaturatesHugeBonuses) {
  struct Case {
    double value;
    int32_t expected;
  };
  const Case cases[] = {{0.49, 0},   {2.5, 2},        {3.5, 4},     {-2.5, -2},  {7.6, 8},
                        {1e20, kMax}, {-1e20, kMin}, {std::numeric_limits<double>::infinity(), kMax},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(Money::roundHalfEven(c.value), c.expected) << c.value;
}

// The HUD's balance holder and the wallet in one scene, both labelled.
struct TwoHolders {
  CityStage stage;
  ProximityActivator* hud = nullptr;
  SpecialButtonManager* wallet = nullptr;
  engine::Text* hudLabel = nullptr;
  engine::Text* walletLabel = nullptr;

  explicit TwoHolders(int32_t stored) {
    stage.prefs().SetInt(PrefKeys::kBalance, stored);
    hudLabel = &stage.label("Saldo");
    walletLabel = &stage.label("Carteira");
    hud = &stage.object("Atividades").AddComponent<ProximityActivator>();
    hud->saldoText.reset(hudLabel);
    hud->targetObject.reset(&stage.object("Coleta", {500, 0, 0}));
    hud->playerTags = {Tags::kPlayer};
    wallet = &stage.object("Carteira").AddComponent<SpecialButtonManager>();
    wallet->carteiraText.reset(walletLabel);
    stage.frame();
  }
  int32_t stored() { return stage.prefs().GetInt(PrefKeys::kBalance, -1); }
};

TEST(BalanceHolders, NeitherHolderLosesTheOthersMoney) {
  TwoHolders t(1000);
  t.hud->AddSaldo(450);  // a delivery
  engine::GameObject& paid = t.stage.object("Turbo");
  t.wallet->OnSpecialButtonClick(paid, 300);
  EXPECT_EQ(t.stored(), 1150);
  t.hud->AddSaldo(3);  // a wheelie
  EXPECT_EQ(t.stored(), 1153);
  // The wallet's pause and quit saves write nothing stale.
  t.stage.world.broadcastApplicationPause(true);
  t.stage.world.broadcastApplicationQuit();
  EXPECT_EQ(t.stored(), 1153);
  t.stage.frame();
  EXPECT_EQ(t.hudLabel->text(), "R$1153,00");
  EXPECT_EQ(t.walletLabel->text(), " R$ 1.153,00");
}

TEST(BalanceHolders, PriceTestsSeeTheOtherHoldersSpending) {
  TwoHolders t(150);
  engine::GameObject& paid = t.stage.object("Turbo");
  t.wallet->OnSpecialButtonClick(paid, 100);
  EXPECT_EQ(t.stored(), 50);
  // Without a frame in between, the HUD's copy must not still read 150.
  t.hud->RefreshSaldo();
  EXPECT_EQ(t.hud->GetSaldo(), 50);
}

// Randomised interleavings of both holders' earnings, spends, pauses, quits
// and frames: the stored balance always equals the start plus every
// accepted change, a spend is accepted exactly when the money is there, and
// after a frame both labels agree.
TEST(BalanceHolders, RandomInterleavingsKeepEveryChange) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t start = std::uniform_int_distribution<int32_t>(0, 2000)(rng);
    TwoHolders t(start);
    engine::GameObject& paid = t.stage.object("Compra");
    int64_t expected = start;
    for (int op = 0; op < 80; ++op) {
      const int kind = std::uniform_int_distribution<int>(0, 7)(rng);
      const int amount = std::uniform_int_distribution<int>(0, 700)(rng);
      switch (kind) {
        case 0:  // HUD earns (wheelie, delivery)
          t.hud->AddSaldo(amount);
          expected += amount;
          break;
        case 1:  // HUD spends after re-reading, as the pump does
          t.hud->RefreshSaldo();
          if (t.hud->GetSaldo() >= amount) {
            t.hud->AddSaldo(-amount);
            expected -= amount;
          }
          break;
        case 2:  // wallet grants an add-balance click
          t.wallet->OnAdicionarSaldoButtonClick();
          expected += t.wallet->saldoIncrement;
          break;
        case 3:  // wallet sells a paid button
          if (expected >= amount) expected -= amount;
          t.wallet->OnSpecialButtonClick(paid, amount);
          break;
        case 4:
          t.stage.world.broadcastApplicationPause(amount % 2 == 0);
          break;
        case 5:
          t.stage.world.broadcastApplicationQuit();
          break;
        default:
          t.stage.frame();
          break;
      }
      ASSERT_EQ(t.stored(), expected) << "seed " << seed << " op " << op << " kind " << kind;
    }
    t.stage.frame();
    const engine::Culture& culture = engine::CurrentCulture(t.stage.world);
    EXPECT_EQ(t.hudLabel->text(), "R$" + culture.formatFixed(static_cast<double>(expected), 2)) << seed;
    EXPECT_EQ(t.walletLabel->text(), " " + culture.formatCurrencyBRL(static_cast<double>(expected))) << seed;
  }
}

}  // namespace
