/*
 * Checks how a lobby row turns its player count into text and an indicator sprite, and what
 * joining from it stores. The fixture builds a row by hand with three ranges of fill ratio, and a
 * frame then lets the panel write its results into the Text and Image objects. The last test
 * presses Join without and then with a MultiplayerManager in the World and reads the outcome from
 * the preferences.
 */
#include "game/session/ServerPanelManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/session/MultiplayerManager.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

engine::SpriteRef Sprite(const std::string& name) { return std::make_shared<const engine::Sprite>(engine::Sprite{name, nullptr, {}}); }

struct ServerPanelManagerTest : ::testing::Test, testing::TestWorld {
  // This sprite belongs to none of the ranges, so finding it later proves the image was left
  // alone.
  engine::SpriteRef initial = Sprite("inicial");
  engine::SpriteRef low = Sprite("baixo");
  engine::SpriteRef middle = Sprite("meio");
  engine::SpriteRef high = Sprite("alto");

  ServerPanelManager& row(int players, int maxPlayers) {
    engine::World::BuildScope scope(world);
    engine::GameObject& root = world.CreateGameObject("Linha");
    auto& name = world.CreateGameObject("Nome", &root.transform()).AddComponent<engine::Text>();
    auto& count = world.CreateGameObject("Jogadores", &root.transform()).AddComponent<engine::Text>();
    auto& image = world.CreateGameObject("Indicador", &root.transform()).AddComponent<engine::Image>();
    image.setSprite(initial);
    auto& panel = root.AddComponent<ServerPanelManager>();
    panel.ServerName = name.gameObject();
    panel.PlayerCount = count.gameObject();
    panel.Indicator = image;
    // Neighbouring ranges share their bounds, so a ratio of exactly 0.5 or 0.75 fits two of them.
    panel.Indicators = {{0, 0.5f, low}, {0.5f, 0.75f, middle}, {0.75f, 1, high}};
    panel.lobby.id = "id-" + std::to_string(players);
    panel.lobby.name = "Sala";
    panel.lobby.maxPlayers = maxPlayers;
    // Default players suffice, as the tests look only at how many there are.
    panel.lobby.players.resize(static_cast<size_t>(players));
    return panel;
  }
  static std::string text(const engine::Handle<engine::GameObject>& holder) {
    return holder->GetComponent<engine::Text>()->text();
  }
};

TEST_F(ServerPanelManagerTest, ARowShowsNameCountAndTheLastMatchingIndicator) {
  ServerPanelManager& half = row(2, 4);
  ServerPanelManager& quarter = row(1, 4);
  frame();
  EXPECT_EQ(text(half.ServerName), "Sala");
  EXPECT_EQ(text(half.PlayerCount), "2/4");
  EXPECT_EQ(half.Indicator->sprite(), middle) << "0.5 lies in two ranges: the later one wins";
  EXPECT_EQ(quarter.Indicator->sprite(), low);
  EXPECT_TRUE(log->contains("0.5", engine::LogLevel::Info));
}

TEST_F(ServerPanelManagerTest, WithNoMatchingRangeTheImageKeepsItsSprite) {
  ServerPanelManager& none = row(3, 0);  // no ratio: matches nothing
  frame();
  EXPECT_EQ(text(none.PlayerCount), "3/0");
  EXPECT_EQ(none.Indicator->sprite(), initial);
}

TEST_F(ServerPanelManagerTest, PreviewModeFollowsThePlayerModifierEveryFrame) {
  ServerPanelManager& preview = row(0, 8);
  // The lobby is empty, so the numbers below can come only from the modifier: 0.8 of 8 is 6.4,
  // shown as 6, and 0.8 lies in the top range.
  preview.simulate = true;
  preview.PlayerModifier = 0.8f;
  frame();
  EXPECT_EQ(preview.Indicator->sprite(), high);
  EXPECT_EQ(text(preview.PlayerCount), "6/8");
  // 0.6 of 8 is 4.8, shown as 5. Together with 6.4 shown as 6, this pins rounding to the nearest
  // whole number.
  preview.PlayerModifier = 0.6f;
  frame();
  EXPECT_EQ(preview.Indicator->sprite(), middle);
  EXPECT_EQ(text(preview.PlayerCount), "5/8");
}

TEST_F(ServerPanelManagerTest, JoinGoesThroughTheScenesBrowser) {
  scene(2);
  ServerPanelManager& panel = row(2, 4);
  frame();
  panel.Join();
  EXPECT_TRUE(log->contains("no MultiplayerManager", engine::LogLevel::Warning));
  // Added after the panel and with no frame in between, so Join has to find the manager at the
  // moment it is called.
  world.CreateGameObject("Multiplayer").AddComponent<MultiplayerManager>();
  panel.Join();
  EXPECT_EQ(prefs.GetString("ID"), "id-2");
  // The fallback of -1 keeps an unwritten preference from passing as a stored mode.
  EXPECT_EQ(prefs.GetInt("Mode", -1), 1);
}

}  // namespace
}  // namespace Ridcore
