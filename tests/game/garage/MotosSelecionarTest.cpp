/*
 * Drives the showroom carousel through a small menu scene and checks what it shows, stores and
 * logs. The fixture's vectors describe the bikes and panels, the scene builder turns them into
 * objects at load, and open() loads the scene and runs the frame in which the carousel starts.
 * Position, chosen bike and unlocks are kept under separate prefs keys, which is how state passes
 * from one load to the next. Unlocking goes through a panel's Link, which acts on the bike the
 * carousel stands on.
 */
#include "game/garage/MotosSelecionar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/garage/Link.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

// Scene 1: three hidden showroom bikes; bikes 1 and 2 need unlocking and show panels 0 and 1.
struct MotosSelecionarTest : ::testing::Test, testing::TestWorld {
  // The scene builder reads these fields when the scene loads, so a test that changes them must do
  // so before open(). needToUnlock and panelOf run in parallel, one entry per bike.
  std::vector<bool> needToUnlock{false, true, true};
  std::vector<int> panelOf{0, 0, 1};
  int panelCount = 2;
  std::vector<std::string> opened;

  MotosSelecionarTest() {
    // Records the links instead of opening a browser.
    world.application().setUrlOpener([this](const std::string& url) { opened.push_back(url); });
    scene(SceneIds::kMenu, [this](engine::World& w) {
      auto& carousel = w.CreateGameObject("Carrossel").AddComponent<MotosSelecionar>();
      for (size_t i = 0; i < needToUnlock.size(); ++i) {
        Bike bike;
        bike.bikeObj = w.CreateGameObject("Moto" + std::to_string(i));
        bike.bikeObj->SetActive(false);  // the carousel shows only the bike it stands on
        bike.needToUnlock = needToUnlock[i];
        bike.PanelSelected = panelOf[i];
        carousel.bikes.push_back(bike);
      }
      for (int i = 0; i < panelCount; ++i) {
        auto& panel = w.CreateGameObject("Painel" + std::to_string(i));
        panel.AddComponent<Link>().LinkToOpen = "https://ridcore.example/moto";
        carousel.SubscribePanels.push_back(panel);
      }
      auto& select = w.CreateGameObject("Selecionar");
      select.AddComponent<engine::Button>();
      carousel.SelectBtn = select;
    });
    scene(SceneIds::kRiding);
  }
  // Fetched anew each time, since loading another scene replaces the carousel; do not keep the
  // reference across open().
  MotosSelecionar& carousel() { return *world.FindObjectOfType<MotosSelecionar>(); }
  void open() {
    load(SceneIds::kMenu);
    frame();  // starts
  }
  std::vector<bool> shownBikes() {
    std::vector<bool> shown;
    for (const Bike& bike : carousel().bikes) shown.push_back(bike.bikeObj->activeSelf());
    return shown;
  }
  std::vector<bool> shownPanels() {
    std::vector<bool> shown;
    for (const auto& panel : carousel().SubscribePanels) shown.push_back(panel->activeSelf());
    return shown;
  }
  bool selectEnabled() { return carousel().SelectBtn->GetComponent<engine::Button>()->enabled(); }
};

TEST_F(MotosSelecionarTest, FirstRunShowsBikeZeroUnlockedAndStoresThePosition) {
  open();
  EXPECT_EQ(carousel().SelectedIndexBike, 0);
  EXPECT_EQ(shownBikes(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(shownPanels(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(selectEnabled());
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs.GetInt(PrefKeys::kSelected, -1), 0);
  EXPECT_EQ(world.time().targetFrameRate(), 60);
  EXPECT_FALSE(prefs.HasKey(PrefKeys::kBikeId)) << "moving never chooses a bike";
}

TEST_F(MotosSelecionarTest, StepsThatWouldLeaveTheListDoNotMove) {
  struct Case {
    int from, amount, to;
  };
  open();
  // A step that would leave the list is dropped whole, not cut short: from 1, a step of 5 would
  // reach 6, so the index stays 1 and does not become 2. Each case starts where the one before
  // ended, so the index set below agrees with the bike already shown.
  for (const Case c : {Case{0, -1, 0}, Case{0, 1, 1}, Case{1, 5, 1}, Case{1, 1, 2}, Case{2, 1, 2}, Case{2, -2, 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.amount));
    carousel().SelectedIndexBike = c.from;
    // Cleared after open(), so that the first entry is the one written by this move.
    log->clear();
    carousel().MoveIndex(c.amount);
    EXPECT_EQ(carousel().SelectedIndexBike, c.to);
    EXPECT_EQ(prefs.GetInt(PrefKeys::kSelected, -1), c.to);
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(c.to)] = true;
    EXPECT_EQ(shownBikes(), expected);
    ASSERT_GE(log->entries().size(), 2u);
    EXPECT_EQ(log->entries()[0].text, std::to_string(c.from)) << "the previous index, bare";
  }
}

TEST_F(MotosSelecionarTest, ALockedBikeShowsItsPanelAndDisablesSelect) {
  // The key ends in the bike's index. A stored 2 does not count as unlocked, so bike 2 must still
  // show its panel.
  prefs.SetInt("bikeUnlocked2", 2);  // only 1 unlocks
  prefs.SetInt("bikeUnlocked0", 0);  // a bike that needs no unlock is never locked
  open();
  carousel().MoveIndex(1);
  EXPECT_EQ(shownPanels(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(selectEnabled());
  // The last entry of a move tells whether the bike now shown is locked: "True" here, "False" once
  // back on bike 0.
  EXPECT_EQ(log->entries().back().text, "True");
  carousel().MoveIndex(1);
  EXPECT_EQ(shownPanels(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(selectEnabled());
  carousel().MoveIndex(-2);
  EXPECT_EQ(shownPanels(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(selectEnabled());
  EXPECT_EQ(log->entries().back().text, "False");
}

TEST_F(MotosSelecionarTest, UnlockingStoresTheShownBikeOpensTheLinkAndSurvivesARestart) {
  open();
  carousel().MoveIndex(2);
  ASSERT_FALSE(selectEnabled());
  // Panel 1 belongs to bike 2, the one shown. The checks follow without a frame between, so the
  // unlock must take effect within the call.
  carousel().SubscribePanels[1]->GetComponent<Link>()->UnlockMoto();
  EXPECT_EQ(prefs.GetInt("bikeUnlocked2", 0), 1);
  EXPECT_EQ(shownPanels(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(selectEnabled());
  EXPECT_EQ(opened, std::vector<std::string>{"https://ridcore.example/moto"});
  EXPECT_TRUE(log->contains("Unlocked!", engine::LogLevel::Info));
  // The other locked bike must stay locked.
  EXPECT_EQ(prefs.GetInt("bikeUnlocked1", 0), 0);

  // Leaving the menu and coming back builds a new carousel from the same locked description, so
  // the index and the unlock can only come from prefs.
  load(SceneIds::kRiding);
  open();
  EXPECT_EQ(carousel().SelectedIndexBike, 2);
  EXPECT_TRUE(carousel().bikes[2].isUnlocked);
  EXPECT_TRUE(selectEnabled());
}

TEST_F(MotosSelecionarTest, SelectStoresTheBikeAndPlayRidesOfflineWithTheStoredOne) {
  open();
  carousel().MoveIndex(1);
  carousel().PlayGame();
  // Read before the next frame: the mode must be stored by the time PlayGame() returns.
  EXPECT_EQ(prefs.GetInt(PrefKeys::kMode, -1), 2);
  EXPECT_FALSE(prefs.HasKey(PrefKeys::kBikeId)) << "play does not choose the bike";
  frame();
  EXPECT_EQ(activeScene(), SceneIds::kRiding);

  // The carousel comes back on bike 1, the stored position. Stepping to 0, selecting, then moving
  // on to 2 leaves the choice at 0 and the position at 2.
  open();
  carousel().MoveIndex(-1);
  carousel().MotoSelect();
  carousel().MoveIndex(2);
  EXPECT_EQ(prefs.GetInt(PrefKeys::kBikeId, -1), 0);
  EXPECT_EQ(prefs.GetInt(PrefKeys::kSelected, -1), 2) << "position and choice are kept apart";
}

TEST_F(MotosSelecionarTest, StoredIndicesOutsideAShorterListAreClampedWithAWarning) {
  struct Case {
    int stored, clamped;
  };
  // With three bikes the valid indices are 0 to 2, so 7 becomes 2 and -3 becomes 0. Both prefs are
  // corrected as the scene opens, without a move.
  for (const Case c : {Case{7, 2}, Case{-3, 0}}) {
    SCOPED_TRACE(c.stored);
    prefs.SetInt(PrefKeys::kSelected, c.stored);
    prefs.SetInt(PrefKeys::kBikeId, c.stored);
    // Otherwise warnings from the first case would satisfy the second.
    log->clear();
    open();
    EXPECT_EQ(carousel().SelectedIndexBike, c.clamped);
    // 99 is neither clamped value, so a missing key would fail the check.
    EXPECT_EQ(prefs.GetInt(PrefKeys::kSelected, 99), c.clamped);
    EXPECT_EQ(prefs.GetInt(PrefKeys::kBikeId, 99), c.clamped) << "the riding scene gets a listed bike";
    EXPECT_TRUE(log->contains("Selected", engine::LogLevel::Warning));
    EXPECT_TRUE(log->contains("IdBike", engine::LogLevel::Warning));
  }
}

TEST_F(MotosSelecionarTest, APanelIndexOutsideThePanelsIsSkippedWithAWarning) {
  // There are two panels, so 5 is too high for bike 1 and -1 too low for bike 2. Only the panel is
  // skipped: the move, the stored position and the lock still work.
  panelOf = {0, 5, -1};
  open();
  carousel().MoveIndex(1);
  EXPECT_EQ(carousel().SelectedIndexBike, 1);
  EXPECT_FALSE(selectEnabled()) << "still locked";
  EXPECT_EQ(prefs.GetInt(PrefKeys::kSelected, -1), 1);
  EXPECT_TRUE(log->contains("painel 5", engine::LogLevel::Warning));
  carousel().MoveIndex(1);
  EXPECT_TRUE(log->contains("painel -1", engine::LogLevel::Warning));
}

TEST_F(MotosSelecionarTest, AnUnlockPressWithoutACarouselIsAWarning) {
  // A scene with a Link but no carousel: the press finds no bike to unlock, so it must warn and
  // leave the link unopened.
  scene(SceneIds::kLoading, [](engine::World& w) { w.CreateGameObject("Botao").AddComponent<Link>(); });
  load(SceneIds::kLoading);
  world.FindObjectOfType<Link>()->UnlockMoto();
  EXPECT_TRUE(log->contains("nenhum seletor", engine::LogLevel::Warning));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace Ridcore
