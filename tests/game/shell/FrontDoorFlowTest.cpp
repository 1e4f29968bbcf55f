// The front door as a player goes through it: the real loading and menu
// scenes, pressed through the event system, with the game services running
// in this process and a stand-in riding scene that records what it was given.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/FrontDoorScenes.h"
#include "content/scenes/MenuScene.h"
#include "engine/input/InputDriver.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/session/ServerPanelManager.h"
#include "game/session/ServicesAccess.h"
#include "tests/engine/services/ServicesTestRig.h"

namespace Ridcore {
namespace {

using engine::testing::ServicesTestRig;
using namespace std::chrono_literals;

// The one-hour heartbeat limit and two-hour expiry lie far beyond the 25 seconds that the list
// test adds to the rig's clock, so its early lobbies are still there when the last is created.
services::ServerSettings Settings() {
  services::ServerSettings settings = engine::testing::TestServerSettings();
  settings.heartbeatTimeout = std::chrono::hours(1);
  settings.lobbyExpiry = std::chrono::hours(2);
  return settings;
}

// What the preferences held when the riding scene was built. The tests expect mode 0 for hosting,
// 1 for joining and 2 for an offline ride.
struct Ride {
  int mode = -1;
  int bike = -1;
  std::string lobbyName, lobbyId;
  int maxPlayers = -1;
};

struct FrontDoorFlowTest : ::testing::Test {
  // The rig must stay the first member: members initialise in declaration order, and world, prefs
  // and input are all built from it.
  ServicesTestRig rig{Settings()};
  engine::World& world = rig.world;
  engine::PlayerPrefs& prefs = engine::Prefs(world);
  engine::InputDriver input{world};
  std::vector<std::string> opened;
  std::vector<Ride> rides;

  FrontDoorFlowTest() {
    input.setScreenSize(1920, 1080);
    // Opened addresses are collected in `opened`, so a test can compare them without a browser
    // starting.
    world.application().setUrlOpener([this](const std::string& url) { opened.push_back(url); });
    world.application().setReachabilityProvider([] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; });
    RegisterFrontDoorScenes(world, rig.url());
    world.scenes().registerScene(SceneIds::kRiding, "Riding", [this](engine::World& w) {
      engine::PlayerPrefs& p = engine::Prefs(w);
      // A missing mode or bike is recorded as 0, which is also a valid value, while a missing
      // player count is recorded as -1. Tests that expect 0 therefore cannot tell a stored 0 from
      // an absent key.
      rides.push_back({p.GetInt(PrefKeys::kMode, 0), p.GetInt(PrefKeys::kBikeId, 0), p.GetString(PrefKeys::kLobbyName),
                       p.GetString(PrefKeys::kLobbyId), p.GetInt(PrefKeys::kLobbyMaxPlayers, -1)});
    });
  }

  void frame() {
    // Simulated time moves by exactly 1/60 s per call, whatever the wall clock does. The sleep
    // lets a little real time pass as well, for whatever else runs in the process.
    world.step(1.0 / 60);
    std::this_thread::sleep_for(100us);
  }
  int scene() { return world.scenes().activeScene() ? world.scenes().activeScene()->buildIndex() : -1; }
  // The object at "Root/child/..." (the root found by name among active objects).
  engine::GameObject* find(const std::string& path) {
    const size_t slash = path.find('/');
    engine::GameObject* root = world.Find(path.substr(0, slash));
    // This check must come before the child lookup. Without a slash, npos + 1 wraps to 0, and the
    // lookup below would search for the whole path under the root itself.
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
  }
  bool shown(const std::string& path) {
    // A missing object counts as not shown, so EXPECT_FALSE(shown(...)) also passes on a misspelt
    // path. Most tests pair it with a check that the same path is shown at another moment.
    engine::GameObject* object = find(path);
    return object && object->activeInHierarchy();
  }
  void waitFor(const std::function<bool()>& done) { rig.stepUntil(done); }
  // A finger down and up on the centre of the object.
  void tap(const std::string& path) {
    engine::GameObject* object = find(path);
    // A fatal assertion returns only from tap(), not from the test that called it. A missing
    // object is reported and the test goes on without the press.
    ASSERT_NE(object, nullptr) << path;
    const engine::Vec2 at = object->GetComponent<engine::RectTransform>()->screenRect().center();
    input.touchBegan(1, at);
    frame();
    input.touchEnded(1, at);
    frame();
  }
  void drag(const std::string& path, engine::Vec2 by) {
    const engine::Vec2 at = find(path)->GetComponent<engine::RectTransform>()->screenRect().center();
    input.touchBegan(2, at);
    frame();
    // The finger moves in ten equal steps, one per frame, so the list sees a gradual drag. With
    // `by` = (0, 2000), each step adds 200 and step 3 is at 600. Step 10 already reaches at + by,
    // so the release adds no jump.
    for (int i = 1; i <= 10; ++i) {
      input.touchMoved(2, at + by * (static_cast<float>(i) / 10));
      frame();
    }
    input.touchEnded(2, at + by);
    frame();
  }
  // Selects the field, erases its text and types `text`.
  void type(const std::string& path, const std::string& text) {
    tap(path);
    // One backspace is pressed per frame until the label is empty, so "Guest" takes five. The
    // field must already be selected by the tap, or the text would never shrink and the loop would
    // not end.
    while (!find(path + "/Texto")->GetComponent<engine::Text>()->text().empty()) {
      input.keyDown(engine::KeyCode::Backspace);
      input.keyUp(engine::KeyCode::Backspace);
      frame();
    }
    input.text(text);
    // Return ends the edit, so the buttons tapped afterwards work on the finished text.
    input.keyDown(engine::KeyCode::Return);
    input.keyUp(engine::KeyCode::Return);
    frame();
  }
  std::string label(const std::string& path) { return find(path)->GetComponent<engine::Text>()->text(); }
  void openMenu() {
    // An answer is stored first, as it would be for a player who had already passed the loading
    // scene. The preferences belong to the world and outlive the scene change.
    prefs.SetInt(PrefKeys::kConsent, 0);
    world.scenes().LoadScene(SceneIds::kMenu);
    frame();
    frame();
  }
};

TEST_F(FrontDoorFlowTest, FromConsentThroughTheGarageToAnOfflineRideOnTheChosenBike) {
  world.scenes().LoadScene(SceneIds::kLoading);
  waitFor([&] { return shown("Canvas/GDPR_Popup"); });
  // Game time stands still while the popup is open, so the taps below also show that buttons work
  // at time scale 0.
  EXPECT_EQ(world.time().timeScale(), 0);
  tap("Canvas/GDPR_Popup/Politica");
  EXPECT_EQ(opened, std::vector<std::string>{"https://ridcore.example/privacidade"});
  tap("Canvas/GDPR_Popup/Aceitar");
  EXPECT_EQ(prefs.GetInt(PrefKeys::kConsent, -1), 0);
  EXPECT_FALSE(shown("Canvas/GDPR_Popup"));
  waitFor([&] { return scene() == SceneIds::kMenu; });
  frame();

  EXPECT_TRUE(shown("MotoVitrine0"));
  EXPECT_EQ(label("Canvas/Garagem/Nome/Texto"), "Guest");
  tap("Canvas/Garagem/Proximo");
  EXPECT_TRUE(shown("MotoVitrine1"));
  EXPECT_FALSE(shown("MotoVitrine0"));
  EXPECT_TRUE(shown("Canvas/Garagem/Bloqueado"));
  tap("Canvas/Garagem/Selecionar");
  // HasKey is used here because reading the value with a default could not tell "never stored"
  // from a stored default.
  EXPECT_FALSE(prefs.HasKey(PrefKeys::kBikeId)) << "a locked bike cannot be selected";
  tap("Canvas/Garagem/Bloqueado/Desbloquear");
  EXPECT_EQ(prefs.GetInt("bikeUnlocked1", 0), 1);
  EXPECT_EQ(opened.back(), MenuScene::kUnlockUrl);
  EXPECT_FALSE(shown("Canvas/Garagem/Bloqueado"));
  tap("Canvas/Garagem/Selecionar");
  EXPECT_EQ(prefs.GetInt(PrefKeys::kBikeId, -1), 1);

  // A one-letter name must raise the warning and leave nothing stored. The valid name after it has
  // a space and an accented letter, which must survive typing and storage unchanged.
  type("Canvas/Garagem/Nome", "R");
  tap("Canvas/Garagem/SalvarNome");
  EXPECT_TRUE(shown("Canvas/Garagem/AvisoNome"));
  EXPECT_FALSE(prefs.HasKey(PrefKeys::kPlayerName));
  type("Canvas/Garagem/Nome", "Piloto Zé");
  tap("Canvas/Garagem/SalvarNome");
  EXPECT_FALSE(shown("Canvas/Garagem/AvisoNome"));
  EXPECT_EQ(prefs.GetString(PrefKeys::kPlayerName), "Piloto Zé");

  tap("Canvas/Garagem/Jogar");
  // This has to be fatal, because the lines below index rides[0].
  ASSERT_EQ(rides.size(), 1u);
  EXPECT_EQ(rides[0].mode, 2);
  EXPECT_EQ(rides[0].bike, 1);
}

TEST_F(FrontDoorFlowTest, TheListShowsOpenLobbiesPagesByScrollingAndARowJoinsItsLobby) {
  auto host = rig.signedInPlayer();
  auto guest = rig.signedInPlayer();
  std::string halfFull;
  for (int i = 0; i < 25; ++i) {
    // Lobby 7 has two places and the guest fills the second, so it is full. Lobby 3 has four and
    // ends at 2/4. The numbers 100 to 124 all have three digits, so sorting the names as text
    // gives creation order.
    const engine::Lobby lobby = rig.await(host->lobbies().CreateLobby("Sala" + std::to_string(100 + i), i == 7 ? 2 : 4));
    if (i == 3 || i == 7) rig.await(guest->lobbies().JoinLobbyById(lobby.id));
    if (i == 3) halfFull = lobby.id;
    // Each lobby gets its own creation second, which makes "oldest first" a definite order.
    rig.clock.advance(1s);
  }
  openMenu();
  tap("Canvas/Garagem/Online");
  EXPECT_TRUE(shown("Canvas/Online"));
  // Sign-in finishes some frames after the panel opens, and the reload below is tapped only once
  // it is done.
  waitFor([&] { return ServicesOf(world).authentication().IsSignedIn(); });
  tap("Canvas/Online/Recarregar");
  engine::GameObject& content = *find("Canvas/Online/Salas/Content");
  waitFor([&] { return content.transform().childCount() == 10; });
  frame();

  // Row 3 is Sala103 because the full lobby, number 7, comes later and shifts nothing before it.
  engine::Transform& row = *content.transform().GetChild(3);
  EXPECT_EQ(row.Find("Nome")->gameObject().GetComponent<engine::Text>()->text(), "Sala103");
  EXPECT_EQ(row.Find("Jogadores")->gameObject().GetComponent<engine::Text>()->text(), "2/4");
  EXPECT_EQ(row.Find("Indicador")->gameObject().GetComponent<engine::Image>()->sprite()->name, MenuScene::kIndicatorHalf);

  drag("Canvas/Online/Salas", {0, 2000});  // to the end of the list
  waitFor([&] { return content.transform().childCount() == 20; });
  drag("Canvas/Online/Salas", {0, 2000});
  // The pages bring the rows to 10, 20 and then 24, which is the 25 lobbies less the full one.
  waitFor([&] { return content.transform().childCount() == 24; });
  std::vector<std::string> names;
  for (engine::Transform* child : content.transform().children()) {
    names.push_back(child->gameObject().GetComponent<ServerPanelManager>()->lobby.name);
  }
  EXPECT_EQ(std::find(names.begin(), names.end(), "Sala107"), names.end()) << "the full lobby has no row";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "oldest first, no duplicates";
  // is_sorted accepts equal neighbours, so duplicates need this separate check. In a sorted list
  // they would stand next to each other.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

  drag("Canvas/Online/Salas", {0, -3000});  // back to the top, where row 3 is shown
  // Rows carry the template's name, so the path matches the first of them. That is Sala100, which
  // is why the joined id must differ from that of Sala103 in `halfFull`.
  tap("Canvas/Online/Salas/Content/" + std::string(MenuScene::kRowTemplate));  // the first row
  ASSERT_EQ(rides.size(), 1u);
  EXPECT_EQ(rides[0].mode, 1);
  EXPECT_NE(rides[0].lobbyId, "");
  EXPECT_NE(rides[0].lobbyId, halfFull);
}

TEST_F(FrontDoorFlowTest, TheHostFormWarnsOnABadNameAndHostsWithTheChosenCount) {
  openMenu();
  tap("Canvas/Garagem/Online");
  type("Canvas/Online/NomeSala", "a");
  tap("Canvas/Online/Hospedar");
  EXPECT_TRUE(shown("Canvas/Online/AvisoSala"));
  // Thirteen characters are too many, as one was too few. After both refusals no ride has started
  // and no mode is stored, so a rejected form leaves no trace for the riding scene.
  type("Canvas/Online/NomeSala", "abcdefghijklm");
  tap("Canvas/Online/Hospedar");
  EXPECT_TRUE(rides.empty());
  EXPECT_FALSE(prefs.HasKey(PrefKeys::kMode));

  type("Canvas/Online/NomeSala", "Sala_1");
  tap("Canvas/Online/Mais");
  // One press gives 5, so the form starts at 4. The same 5 must reach the riding scene as the
  // lobby's maximum.
  EXPECT_EQ(label("Canvas/Online/Jogadores"), "5");
  tap("Canvas/Online/Hospedar");
  ASSERT_EQ(rides.size(), 1u);
  EXPECT_EQ(rides[0].mode, 0);
  EXPECT_EQ(rides[0].lobbyName, "Sala_1");
  EXPECT_EQ(rides[0].maxPlayers, 5);
}

TEST_F(FrontDoorFlowTest, TheMenuShowsTheUpdateNoticeOnceAndTheAdsSettingsAskForConsentAgain) {
  prefs.SetInt(PrefKeys::kUpdateNotice, 1);
  openMenu();
  EXPECT_TRUE(shown("Canvas/Atualizacao"));
  tap("Canvas/Atualizacao/Ok");
  EXPECT_FALSE(shown("Canvas/Atualizacao"));
  // The menu is built afresh with the same preferences, so the notice stays away only if showing
  // it cleared the stored flag.
  openMenu();
  EXPECT_FALSE(shown("Canvas/Atualizacao"));

  EXPECT_FALSE(shown("Canvas/PainelMenu"));
  tap("Canvas/Garagem/Opcoes");
  EXPECT_TRUE(shown("Canvas/PainelMenu"));
  tap("Canvas/PainelMenu/Anuncios");
  // The fallback 5 differs from -1, so this passes only if -1 was really stored.
  EXPECT_EQ(prefs.GetInt(PrefKeys::kConsent, 5), -1);
  // Both conditions are needed, since the loading scene is active for a while before its popup
  // opens.
  waitFor([&] { return scene() == SceneIds::kLoading && shown("Canvas/GDPR_Popup"); });
  tap("Canvas/GDPR_Popup/Cancelar");
  EXPECT_EQ(prefs.GetInt(PrefKeys::kConsent, 5), 1);
  waitFor([&] { return scene() == SceneIds::kMenu; });
}

}  // namespace
}  // namespace Ridcore
