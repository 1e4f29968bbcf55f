/*
 * Runs the lobby browser of the menu against a game server driven by the test rig, whose clock
 * moves only when a test advances it. The tests cover paging, failed and replaced queries, leaving
 * the menu with a query under way, and giving up old memberships. A test usually creates 25
 * lobbies as one player, builds a menu that signs in as another, and compares the listed rows with
 * the names of the open lobbies. Call limits count in server time while waits run in real time, so
 * tests advance the clock to regain calls and step the world to receive answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/session/Initialize.h"
#include "game/session/MultiplayerManager.h"
#include "game/session/ServerPanelManager.h"
#include "game/session/ServicesAccess.h"
#include "tests/engine/services/ServicesTestRig.h"

namespace Ridcore {
namespace {

using engine::testing::ServicesTestRig;
using namespace std::chrono_literals;

constexpr const char* kRow = "LinhaTeste";

// Lobbies live for the whole test without heartbeats; each player may make
// 3 calls at once and one more per second of server time.
services::ServerSettings Settings() {
  services::ServerSettings settings = engine::testing::TestServerSettings();
  // Creating the lobbies alone moves the server clock by 25 s, and the tests add more, so both
  // limits are set far beyond that.
  settings.heartbeatTimeout = std::chrono::hours(1);
  settings.lobbyExpiry = std::chrono::hours(2);
  settings.playerRate = {1, 3};
  return settings;
}

// Steps `world` until `done` holds, for at most 10 s of real time.
void StepUntil(engine::World& world, const std::function<bool()>& done) {
  // The deadline is in real time because answers depend on the server's progress and not on a
  // number of frames. A timeout is a fatal assertion, which returns from this helper only; the
  // calling test carries on with its next statement.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
    world.step(1.0 / 60);
    std::this_thread::sleep_for(100us);
  }
}

// Registers the row under the name that the menu gives to its browser as the panel prefab. The
// child names matter too: the row test finds the texts by "Nome" and "Jogadores".
void RegisterRow(engine::World& world) {
  world.templates().add(kRow, [](engine::World& w) -> engine::GameObject& {
    engine::GameObject& root = w.CreateGameObject(kRow);
    auto& panel = root.AddComponent<ServerPanelManager>();
    panel.ServerName = w.CreateGameObject("Nome", &root.transform());
    panel.ServerName->AddComponent<engine::Text>();
    panel.PlayerCount = w.CreateGameObject("Jogadores", &root.transform());
    panel.PlayerCount->AddComponent<engine::Text>();
    panel.Indicator = w.CreateGameObject("Indicador", &root.transform()).AddComponent<engine::Image>();
    return root;
  });
}

// A menu in `world`: the services start-up, the browser and its list.
struct Menu {
  // Both objects belong to the world, so they live on when a Menu goes out of scope. The scene
  // builder and the build scope in later tests rely on that.
  engine::GameObject& content;
  MultiplayerManager& browser;

  // Without the start-up component nothing signs the player in, which gives the signed-out case.
  explicit Menu(engine::World& world, bool startServices = true)
      : content(world.CreateGameObject("Content")),
        browser(world.CreateGameObject("Multiplayer").AddComponent<MultiplayerManager>()) {
    browser.ContentParent = content;
    browser.ServerPanelPrefab = kRow;
    if (startServices) world.CreateGameObject("Servicos").AddComponent<Initialize>();
  }
  // Lobby names of the live rows, in list order.
  std::vector<std::string> rows() const {
    std::vector<std::string> names;
    for (engine::Transform* child : content.transform().children()) {
      // Children without a panel are skipped, so a plain object placed in the list does not count
      // as a row.
      if (auto* panel = child->gameObject().GetComponent<ServerPanelManager>()) names.push_back(panel->lobby.name);
    }
    return names;
  }
};

struct LobbyBrowserTest : ::testing::Test {
  // The rig is declared first because the world reference and the host player are taken from it,
  // and it is destroyed after them.
  ServicesTestRig rig{Settings()};
  engine::World& world = rig.world;
  std::unique_ptr<ServicesTestRig::Player> host = rig.signedInPlayer();
  std::vector<std::string> open;  // names of the open lobbies, oldest first

  LobbyBrowserTest() {
    // The configuration comes before any menu is built, as the start-up component needs the
    // server's address.
    ConfigureServices(world, {rig.url(), 2s, 5s});
    RegisterRow(world);
  }

  // 25 lobbies a second apart; lobby 7 is full and lobby 3 has 2 of 4 players.
  void createLobbies() {
    // Lobby 7 is created for 2 players, so the host and the joiner fill it, and its name stays out
    // of `open`, which ends with 24 names. Advancing a second after each lobby separates their
    // ages and also gives the host back the call it spent, keeping 25 creations within a burst
    // limit of 3.
    auto joiner = rig.signedInPlayer();
    for (int i = 0; i < 25; ++i) {
      const std::string name = "Sala" + std::to_string(100 + i);
      const engine::Lobby lobby = rig.await(host->lobbies().CreateLobby(name, i == 7 ? 2 : 4));
      if (i == 3 || i == 7) rig.await(joiner->lobbies().JoinLobbyById(lobby.id));
      if (i != 7) open.push_back(name);
      rig.clock.advance(1s);
    }
  }
  bool served(const std::string& route) const {
    const auto lines = rig.serverLines();
    // The quotes around the route keep it from matching inside a longer route name.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find("\"" + route + "\"") != std::string::npos; });
  }
  void signInMenu() {
    // Waits for the sign-in and then for the query of old memberships that follows it. That query
    // spends one of the player's three calls, so the tests that count calls need it to be over
    // first.
    rig.stepUntil([&] { return ServicesOf(world).authentication().IsSignedIn(); });
    rig.stepUntil([&] { return served("joinedLobbies"); });
  }
  void waitForRows(const Menu& menu, size_t count) {
    // Accepting more rows than asked for lets a surplus, such as duplicates, reach the comparison
    // that follows and fail there.
    rig.stepUntil([&] { return menu.rows().size() >= count && !menu.browser.refreshing(); });
    world.step(1.0 / 60);
  }
  // A few more frames, in which any late answer would show.
  void settle() {
    for (int i = 0; i < 30; ++i) {
      world.step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
  }
  // `count` must not exceed the number of open lobbies, since the range is taken without a check.
  std::vector<std::string> first(size_t count) const { return {open.begin(), open.begin() + static_cast<long>(count)}; }
};

TEST_F(LobbyBrowserTest, RefreshListsOpenLobbiesOldestFirstAndScrollingPagesWithoutDuplicates) {
  createLobbies();
  Menu menu(world);
  signInMenu();
  menu.browser.Continue(0);
  EXPECT_FALSE(menu.browser.refreshing()) << "nothing fetched yet";

  menu.browser.Refresh();
  waitForRows(menu, 10);
  EXPECT_EQ(menu.rows(), first(10));

  // The scroll position counts as the end of the list from 0.1 downwards: 0.11 loads nothing,
  // while exactly 0.1 starts the next page.
  menu.browser.Continue(0.11f);
  EXPECT_FALSE(menu.browser.refreshing());
  rig.clock.advance(2s);
  menu.browser.Continue(0.1f);
  EXPECT_TRUE(menu.browser.refreshing());
  menu.browser.Continue(0);  // one page at a time
  waitForRows(menu, 20);
  EXPECT_EQ(menu.rows(), first(20));

  rig.clock.advance(2s);
  menu.browser.Continue(0);
  // The 24 open lobbies arrive as pages of 10, 10 and 4.
  waitForRows(menu, 24);
  EXPECT_EQ(menu.rows(), open) << "the full lobby has no row";

  // The last page had no continuation token: the list is complete.
  rig.clock.advance(2s);
  // A page load logs this line when it asks the server, so an unchanged count shows that no
  // further query went out.
  const size_t queries = rig.clientLog->count("Completing");
  menu.browser.Continue(0);
  EXPECT_FALSE(menu.browser.refreshing());
  settle();
  EXPECT_EQ(rig.clientLog->count("Completing"), queries);
  EXPECT_EQ(menu.rows(), open);

  rig.clock.advance(2s);
  menu.browser.Refresh();
  // Waits for the contents and not for a count, because the 24 old rows would already satisfy a
  // wait for 10.
  rig.stepUntil([&] { return menu.rows() == first(10); });
}

TEST_F(LobbyBrowserTest, ARowShowsItsLobbysCount) {
  createLobbies();
  Menu menu(world);
  signInMenu();
  menu.browser.Refresh();
  waitForRows(menu, 10);
  // Index 3 is the fourth-oldest lobby, Sala103, which the second player joined: 2 of 4.
  engine::Transform& row = *menu.content.transform().GetChild(3);
  EXPECT_EQ(row.Find("Nome")->gameObject().GetComponent<engine::Text>()->text(), "Sala103");
  EXPECT_EQ(row.Find("Jogadores")->gameObject().GetComponent<engine::Text>()->text(), "2/4");
}

TEST_F(LobbyBrowserTest, AFailedPageLetsTheNextScrollTryAgain) {
  createLobbies();
  Menu menu(world);
  signInMenu();               // call 1 of 3
  menu.browser.Refresh();     // call 2
  waitForRows(menu, 10);
  menu.browser.Continue(0);   // call 3
  waitForRows(menu, 20);
  menu.browser.Continue(0);   // refused: no call left
  // The row count does not change when a page is refused, so the end of the load is the only thing
  // to wait for.
  rig.stepUntil([&] { return !menu.browser.refreshing(); });
  EXPECT_TRUE(rig.clientLog->contains("Lobby page failed", engine::LogLevel::Error));
  EXPECT_EQ(menu.rows(), first(20));

  // Two seconds of server time give back two calls. The retry continues from the same place: it
  // brings the last 4 rows and not the first page again.
  rig.clock.advance(2s);
  menu.browser.Continue(0);
  EXPECT_TRUE(menu.browser.refreshing());
  waitForRows(menu, 24);
  EXPECT_EQ(menu.rows(), open);
}

TEST_F(LobbyBrowserTest, RowsOfAQueryThatARefreshReplacedAreDropped) {
  createLobbies();
  Menu menu(world);
  signInMenu();
  menu.browser.Refresh();
  waitForRows(menu, 10);

  // Three seconds restore the full allowance of three calls, enough for both refreshes even if the
  // page load were to ask as well.
  rig.clock.advance(3s);
  menu.browser.Continue(0);  // a page load waits 1.2 s before asking
  menu.browser.Refresh();
  menu.browser.Refresh();    // twice: only the last answer counts
  rig.stepUntil([&] { return !menu.browser.refreshing() && menu.rows().size() == 10; });
  settle();
  EXPECT_EQ(menu.rows(), first(10));

  // The page load may also be asking already when the Refresh comes.
  rig.clock.advance(3s);
  menu.browser.Continue(0);
  // Waits until the page load has begun its query, so the Refresh below overtakes a request under
  // way and not one still in its delay. This works only while the page load replaced above has
  // logged no such line.
  rig.stepUntil([&] { return rig.clientLog->count("Completing") > 0; });
  menu.browser.Refresh();
  rig.stepUntil([&] { return rig.clientLog->count("Complete") > 0 && menu.rows().size() == 10; });
  settle();
  EXPECT_EQ(menu.rows(), first(10));
}

TEST_F(LobbyBrowserTest, AnswersArrivingAfterTheMenuIsGoneAreDropped) {
  createLobbies();
  // The builder's Menu is a local that ends with the builder, so the browser is looked up in the
  // world afterwards. That pointer is good only until the second scene replaces the first.
  world.scenes().registerScene(1, "Menu", [](engine::World& w) { Menu menu(w); });
  world.scenes().registerScene(2, "Outra", [](engine::World&) {});
  world.scenes().LoadScene(1);
  world.step(1.0 / 60);
  auto* browser = world.FindObjectOfType<MultiplayerManager>();
  signInMenu();
  const size_t queries = rig.serverLines().size();
  browser->Refresh();
  // The scene change is requested right after the refresh, so the menu goes away while its query
  // is under way. The growing server log then shows that the query did arrive and had an answer to
  // drop.
  world.scenes().LoadScene(2);
  rig.stepUntil([&] { return rig.serverLines().size() > queries; });
  settle();
  EXPECT_EQ(world.FindObjectOfType<ServerPanelManager>(), nullptr);
  EXPECT_FALSE(rig.clientLog->contains("", engine::LogLevel::Error));
}

TEST_F(LobbyBrowserTest, ARefreshWhileSignedOutKeepsTheRows) {
  Menu menu(world, false);
  // Stands for a row from an earlier listing. A refresh that cleared the list before checking the
  // sign-in would remove it.
  world.CreateGameObject("Antiga", &menu.content.transform());
  world.step(1.0 / 60);
  menu.browser.Refresh();
  for (int i = 0; i < 10; ++i) world.step(1.0 / 60);
  EXPECT_EQ(menu.content.transform().childCount(), 1u);
  EXPECT_FALSE(served("queryLobbies"));
}

// Plays two runs of the game as two worlds with separate preferences. The first signs in and joins
// a lobby; the second receives the stored player id and token, so it signs in as the same player
// and should leave that lobby without being asked to.
TEST_F(LobbyBrowserTest, OldMembershipsAreLeftOnceTheSignInOfTheMenuCompletes) {
  const engine::Lobby lobby = rig.await(host->lobbies().CreateLobby("Velha", 4));

  // An earlier run of the game joined the lobby and kept its credentials.
  engine::World earlier;
  ConfigureServices(earlier, {rig.url(), 2s, 5s});
  engine::Services& before = ServicesOf(earlier);
  auto init = before.Initialize();
  // This world is not the rig's, so the free StepUntil has to step it.
  StepUntil(earlier, [&] { return init.isDone(); });
  auto signIn = before.authentication().SignInAnonymously();
  StepUntil(earlier, [&] { return signIn.isDone(); });
  auto join = before.lobbies().JoinLobbyById(lobby.id);
  StepUntil(earlier, [&] { return join.isDone(); });
  ASSERT_FALSE(join.isFaulted());
  const std::string playerId = before.authentication().PlayerId();

  engine::World menuWorld;
  auto log = std::make_shared<engine::CaptureLogSink>();
  menuWorld.log().addSink(log);
  for (const char* key : {engine::Authentication::kPlayerIdKey, engine::Authentication::kTokenKey}) {
    // Copying both the id and the token makes the second sign-in resume the first player instead
    // of creating a new one.
    engine::Prefs(menuWorld).SetString(key, engine::Prefs(earlier).GetString(key));
  }
  ConfigureServices(menuWorld, {rig.url(), 2s, 5s});
  RegisterRow(menuWorld);
  {
    // The browser starts before the start-up has signed in.
    engine::World::BuildScope scope(menuWorld);
    Menu menu(menuWorld);
  }
  auto stillMember = [&] {
    // The host is already a member, so joining again changes nothing and returns the current
    // player list. Each check costs the host one call.
    const engine::Lobby seen = rig.await(host->lobbies().JoinLobbyById(lobby.id));
    return std::any_of(seen.players.begin(), seen.players.end(), [&](const engine::Player& p) { return p.id == playerId; });
  };
  ASSERT_TRUE(stillMember());
  StepUntil(menuWorld, [&] { return ServicesOf(menuWorld).authentication().IsSignedIn(); });
  EXPECT_EQ(ServicesOf(menuWorld).authentication().PlayerId(), playerId);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Steps the menu and then looks, until the player is gone or 10 s of real time have passed. Two
  // seconds of server time per round pay for the check in the loop condition.
  do {
    for (int i = 0; i < 10; ++i) {
      menuWorld.step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    rig.clock.advance(2s);
  } while (stillMember() && std::chrono::steady_clock::now() < deadline);
  EXPECT_FALSE(stillMember());
  EXPECT_FALSE(log->contains("Leaving old lobbies failed", engine::LogLevel::Error));
}

TEST(ServicesStartUp, AFailureIsLogged) {
  engine::World world;
  auto log = std::make_shared<engine::CaptureLogSink>();
  world.log().addSink(log);
  // The scheme is not one the services can use, so the start-up fails without a server and within
  // a few frames. The failure has to end as a log entry, with the player signed out.
  ConfigureServices(world, {"ftp://nowhere", 1s, 1s});
  world.CreateGameObject("Servicos").AddComponent<Initialize>();
  for (int i = 0; i < 5; ++i) world.step(1.0 / 60);
  EXPECT_TRUE(log->contains("Services start-up failed", engine::LogLevel::Error));
  EXPECT_FALSE(ServicesOf(world).authentication().IsSignedIn());
}

}  // namespace
}  // namespace Ridcore
