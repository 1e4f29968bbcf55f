/*
 * Checks the rules for naming and sizing a lobby, and what hosting or joining from the menu leaves
 * behind. The name and amount parsers are static and are tested on plain strings; the form tests
 * build a small menu scene, fill its two text fields and call the browser. A good form or a join
 * writes preferences for the riding scene and requests its load, while a refused form shows the
 * warning and changes nothing else.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/session/MultiplayerManager.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

// The cases fix a length of 2 to 12 UTF-16 units, then a scan in order over the low 8 bits of each
// unit. 0x30 to 0x7A passes, 0x0B accepts the whole name at once, and other values refuse it. For
// U+0141 the low bits are 0x41, so it passes as 'A' would.
TEST(LobbyNameRule, LengthAndTheLowEightBitsOfEachUnitDecide) {
  struct Case {
    const char* name;
    bool accepted;
  };
  const Case cases[] = {
      {"a", false},
      {"abcdefghijklm", false},  // 13 units
      {"ab", true},
      {"abcdefghijkl", true},    // 12 units
      {"abc\xE2\x80\x8B", true},  // U+200B accepts the rest: stored with it
      {"a b", false},            // 0x20
      {"a-b", false},            // 0x2D
      {"a:;@[_`", true},         // all within '0'..'z'
      {"ab<>\\", true},          // so are these
      {"ab{", false},            // 0x7B
      {"Zz09", true},
      {"\xC5\x81\xC5\x81", true},                   // U+0141: low 8 bits 0x41
      {"ab\xC4\x8B-- --", true},                    // U+010B: low 8 bits 0x0B, the rest unchecked
      {"\xE2\x80\x8B \xE2\x80\x8B", true},           // the first unit already accepts
      {"\xF0\x9F\x98\x80z", false},                 // surrogates D83D DE00: 0x00 is refused
      {"ab\xFF", false},                            // ill-formed: U+FFFD
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiplayerManager::AcceptsLobbyName(c.name), c.accepted) << c.name;
  }
}

TEST(LobbyNameRule, PlayerAmountIsAWholeNumberAndEmptyReadsZero) {
  EXPECT_EQ(MultiplayerManager::ParsePlayerAmount("4"), 4);
  EXPECT_EQ(MultiplayerManager::ParsePlayerAmount(" 10 "), 10);
  EXPECT_EQ(MultiplayerManager::ParsePlayerAmount(""), 0);
  EXPECT_EQ(MultiplayerManager::ParsePlayerAmount("quatro"), std::nullopt);
  EXPECT_EQ(MultiplayerManager::ParsePlayerAmount("4.5"), std::nullopt);
  // The value exceeds a 32-bit int and is refused instead of wrapping to some other amount.
  EXPECT_EQ(MultiplayerManager::ParsePlayerAmount("99999999999"), std::nullopt);
}

struct HostFormTest : ::testing::Test, testing::TestWorld {
  engine::Text* serverName = nullptr;
  engine::Text* playerAmount = nullptr;
  engine::GameObject* warning = nullptr;
  MultiplayerManager* browser = nullptr;

  HostFormTest() {
    scene(SceneIds::kMenu, [this](engine::World& w) {
      serverName = &w.CreateGameObject("NomeSala").AddComponent<engine::Text>();
      playerAmount = &w.CreateGameObject("Jogadores").AddComponent<engine::Text>();
      warning = &w.CreateGameObject("AvisoSala");
      warning->SetActive(false);
      browser = &w.CreateGameObject("Multiplayer").AddComponent<MultiplayerManager>();
      browser->ServerName = *serverName;
      browser->PlayerAmount = *playerAmount;
      browser->warning = *warning;
    });
    scene(SceneIds::kRiding);
    // Loading runs the builder registered above, which fills the four pointers; they are null
    // until then.
    load(SceneIds::kMenu);
  }
  void host(const std::string& name, const std::string& players) {
    serverName->setText(name);
    playerAmount->setText(players);
    browser->Host();
  }
};

TEST_F(HostFormTest, AnAcceptedNameStoresTheHostPreferencesAndLoadsTheRidingScene) {
  host("sal\xE2\x80\x8B", "4");
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(prefs.GetInt(PrefKeys::kMode, -1), 0);
  EXPECT_EQ(prefs.GetString(PrefKeys::kLobbyName), "sal\xE2\x80\x8B");
  EXPECT_EQ(prefs.GetInt(PrefKeys::kLobbyMaxPlayers, -1), 4);
  // Host() only requests the scene change; it takes effect during the next frame, so the
  // preferences can be read before it.
  frame();
  EXPECT_EQ(activeScene(), SceneIds::kRiding);
}

TEST_F(HostFormTest, ARefusedFormShowsTheWarningAndStoresNothing) {
  struct Case {
    const char* name;
    const char* players;
  };
  for (const Case c : {Case{"a", "4"}, Case{"abcdefghijklm", "4"}, Case{"sala 1", "4"}, Case{"sala", "quatro"}}) {
    SCOPED_TRACE(c.name);
    // The warning is hidden again so that each case has to raise it itself.
    warning->SetActive(false);
    host(c.name, c.players);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_FALSE(prefs.HasKey(PrefKeys::kMode));
    EXPECT_FALSE(prefs.HasKey(PrefKeys::kLobbyName));
    EXPECT_FALSE(world.scenes().hasPendingLoad());
  }
  // This accepted form has to come last: it stores the mode and name keys whose absence the
  // refused cases check.
  host("sala", "");
  EXPECT_EQ(prefs.GetInt(PrefKeys::kLobbyMaxPlayers, -1), 0) << "an absent amount reads 0";
}

TEST_F(HostFormTest, JoinStoresTheLobbyIdAndLoadsTheRidingScene) {
  // Starts from a different mode, so reading 1 afterwards proves that Join overwrote it.
  prefs.SetInt(PrefKeys::kMode, 2);
  browser->Join("lobby-42");
  EXPECT_EQ(prefs.GetInt(PrefKeys::kMode, -1), 1);
  EXPECT_EQ(prefs.GetString(PrefKeys::kLobbyId), "lobby-42");
  EXPECT_TRUE(log->contains("LobbyCode: lobby-42", engine::LogLevel::Info));
  frame();
  EXPECT_EQ(activeScene(), SceneIds::kRiding);
}

}  // namespace
}  // namespace Ridcore
