// The wallet: add-balance panel, paid buttons, and the balance across restarts.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/city/ProximityActivator.h"
#include "game/city/SpecialButtonManager.h"
#include "game/common/PrefKeys.h"
#include "tests/game/city/CityStage.h"

namespace {

using namespace Ridcore;
using citytest::CityStage;

struct WalletStage {
  CityStage stage;
  SpecialButtonManager* wallet = nullptr;
  engine::Text* label = nullptr;
  engine::Button* add = nullptr;
  engine::Button* opener = nullptr;
  engine::Button* close = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Button* turbo = nullptr;
  engine::Button* neon = nullptr;

  // The prepare callback runs before the wallet is added, so the values it writes are there when
  // the wallet starts. Prices and handles are set before the first frame for the same reason.
  explicit WalletStage(const std::string& prefsPath = {}, const std::function<void(engine::PlayerPrefs&)>& prepare = {})
      : stage(prefsPath) {
    if (prepare) prepare(stage.prefs());
    label = &stage.label("Carteira");
    add = &stage.button("AdicionarSaldo");
    opener = &stage.button("AbrirSaldo");
    close = &stage.button("FecharSaldo");
    panel = &stage.object("PainelSaldo");
    turbo = &stage.button("Turbo");
    neon = &stage.button("Neon");
    wallet = &stage.object("Carteira").AddComponent<SpecialButtonManager>();
    wallet->carteiraText.reset(label);
    wallet->adicionarSaldoButton.reset(add);
    wallet->ativarSaldoButton.reset(opener);
    wallet->desativarSaldoButton.reset(close);
    wallet->painel.reset(panel);
    wallet->specialButtons = {{engine::Handle<engine::GameObject>(&turbo->gameObject()), 500},
                              {engine::Handle<engine::GameObject>(&neon->gameObject()), 300}};
    stage.frame();
  }
  int32_t stored() { return stage.prefs().GetInt(PrefKeys::kBalance, -1); }
};

// Builds a path from the test's name and the run's seed and deletes any file left there, so the
// first stage starts without saved values. Removing a file that does not exist is not an error.
std::string TempPrefs(const char* name) {
  const auto path = std::filesystem::temp_directory_path() / (std::string(name) + "-" +
                                                              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".db");
  std::filesystem::remove(path);
  return path.string();
}

TEST(SpecialButtonManager, AddBalanceGrantsUpToItsLimitAcrossRestarts) {
  const std::string path = TempPrefs("carteira");
  {
    // The inner scope destroys this stage before the next one opens the same file, which is what
    // stands for a restart.
    WalletStage w(path);
    EXPECT_EQ(w.label->text(), " R$ 0,00");
    EXPECT_TRUE(w.opener->gameObject().activeSelf());
    EXPECT_FALSE(w.panel->activeSelf());
    // Each click grants 200, so four reach the limit at 800 and the opener disappears.
    for (int i = 0; i < 4; ++i) {
      w.opener->onClick().Invoke();
      EXPECT_TRUE(w.panel->activeSelf());
      w.add->onClick().Invoke();
      EXPECT_FALSE(w.panel->activeSelf());  // every click closes the panel
    }
    EXPECT_EQ(w.stored(), 800);
    EXPECT_EQ(w.label->text(), " R$ 800,00");
    EXPECT_FALSE(w.opener->gameObject().activeSelf());
  }
  WalletStage again(path);
  EXPECT_EQ(again.wallet->saldo(), 800);
  // The click count came back from the file as well as the balance, so the opener is hidden from
  // the start.
  EXPECT_FALSE(again.opener->gameObject().activeSelf());
  // The reset forgets the clicks and offers the panel again; the balance stays.
  again.wallet->ResetButtonAndPanelStates();
  EXPECT_EQ(again.wallet->adicionarSaldoButtonClickCount, 0);
  // The key is removed, not set to 0.
  EXPECT_FALSE(again.stage.prefs().HasKey(PrefKeys::kAddBalanceClicks));
  EXPECT_TRUE(again.opener->gameObject().activeSelf());
  EXPECT_EQ(again.stored(), 800);
  std::filesystem::remove(path);
}

TEST(SpecialButtonManager, SellsEachPaidButtonOnceAndOnlyWithTheMoney) {
  const std::string path = TempPrefs("compras");
  {
    // The wallet starts with 500, enough for either button but not for both, so the order of the
    // clicks decides which sale is refused.
    WalletStage w(path, [](engine::PlayerPrefs& p) { p.SetInt(PrefKeys::kBalance, 500); });
    w.neon->onClick().Invoke();  // 300 of 500
    EXPECT_EQ(w.stored(), 200);
    EXPECT_FALSE(w.neon->gameObject().activeSelf());
    w.turbo->onClick().Invoke();  // 500 > 200: refused
    EXPECT_EQ(w.stored(), 200);
    EXPECT_TRUE(w.turbo->gameObject().activeSelf());
    EXPECT_TRUE(w.stage.log->contains("Saldo insuficiente para clicar no botão especial."));
    // A refused sale must leave no purchase mark, or the button would be hidden at the next start
    // without having been paid for.
    EXPECT_FALSE(w.stage.prefs().HasKey(std::string(PrefKeys::kButtonClickedPrefix) + "Turbo"));
  }
  // Same file, with the 200 left over replaced by 500. The purchase mark for Neon is untouched by
  // this and still hides its button.
  WalletStage again(path, [](engine::PlayerPrefs& p) { p.SetInt(PrefKeys::kBalance, 500); });
  EXPECT_FALSE(again.neon->gameObject().activeSelf());  // bought: hidden at every later start
  again.turbo->onClick().Invoke();                     // a price equal to the balance leaves 0
  EXPECT_EQ(again.stored(), 0);
  std::filesystem::remove(path);
}

TEST(SpecialButtonManager, NegativeStoredClickCountCountsAsZero) {
  struct Case {
    int stored;
    int counted;
    bool openerShown;
  };
  // Below 0 counts as 0. A value past the limit of 4 is kept as it is, so 99 stays 99, and it
  // hides the opener just as 4 does.
  const Case cases[] = {{-7, 0, true}, {2, 2, true}, {4, 4, false}, {99, 99, false}};
  for (const Case& c : cases) {
    WalletStage w({}, [&](engine::PlayerPrefs& p) { p.SetInt(PrefKeys::kAddBalanceClicks, c.stored); });
    EXPECT_EQ(w.wallet->adicionarSaldoButtonClickCount, c.counted) << c.stored;
    EXPECT_EQ(w.opener->gameObject().activeSelf(), c.openerShown) << c.stored;
  }
}

// The wallet starts with a balance of 0 before the HUD earns 650. The pause and quit events then
// give the wallet the chance to save; if it wrote its old 0, the second stage would read that and
// not 650.
TEST(SpecialButtonManager, BalanceEarnedOnTheHudSurvivesARestart) {
  const std::string path = TempPrefs("saldo");
  {
    WalletStage w(path);
    auto& hud = w.stage.object("Atividades").AddComponent<ProximityActivator>();
    hud.targetObject.reset(&w.stage.object("Coleta", {500, 0, 0}));
    // The HUD holder was added after the stage's first frame and gets one of its own before it is
    // used.
    w.stage.frame();
    hud.AddSaldo(650);
    w.stage.world.broadcastApplicationPause(true);
    w.stage.world.broadcastApplicationQuit();
  }
  WalletStage again(path);
  EXPECT_EQ(again.wallet->saldo(), 650);
  EXPECT_EQ(again.label->text(), " R$ 650,00");
  std::filesystem::remove(path);
}

}  // namespace
