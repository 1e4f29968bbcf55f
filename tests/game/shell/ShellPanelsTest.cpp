/*
 * Tests the small shell components one at a time, each on a bare object, mostly with one shared
 * panel in place of real UI. The components watch a preference, the network state or a key by
 * themselves. A test therefore changes that input, steps the world, and reads the panel's active
 * flag, the active scene or the quit request.
 */
#include <gtest/gtest.h>

#include "engine/input/InputDriver.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/shell/Atualizar.h"
#include "game/shell/FecharJogo.h"
#include "game/shell/Internet.h"
#include "game/shell/UIManager.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

using engine::NetworkReachability;

struct ShellPanelsTest : ::testing::Test, testing::TestWorld {
  // Base classes are constructed before members, so `world` already exists when this initialiser
  // uses it.
  engine::GameObject& panel = world.CreateGameObject("Painel");
};

TEST_F(ShellPanelsTest, TheMenuPanelIsHiddenAtCreationAndFollowsShowAndHide) {
  UIManager* manager = nullptr;
  {
    // As in a scene load: the fields are set before the objects awake.
    engine::World::BuildScope scope(world);
    manager = &world.CreateGameObject("Shell").AddComponent<UIManager>();
    manager->panelMenu = panel;
  }
  // Nothing in the test hides the panel, so the manager must have done it when the scope closed.
  EXPECT_FALSE(panel.activeSelf());
  manager->ShowMenu();
  EXPECT_TRUE(panel.activeSelf());
  manager->HideMenu();
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(ShellPanelsTest, TheUpdateNoticeShowsOnceForEachStoredOne) {
  // Hidden by hand first, so that only the component can make it visible later.
  panel.SetActive(false);
  auto& notice = world.CreateGameObject("Shell").AddComponent<Atualizar>();
  notice.atualizarPanel = panel;
  frames(3);
  EXPECT_FALSE(panel.activeSelf()) << "absent reads 0";
  prefs.SetInt(PrefKeys::kUpdateNotice, 1);
  frame();
  EXPECT_TRUE(panel.activeSelf());
  // The fallback 7 shows that a 0 was written, not that the key is missing.
  EXPECT_EQ(prefs.GetInt(PrefKeys::kUpdateNotice, 7), 0);
  // If the flag were still set, the panel would come back within the next three frames.
  panel.SetActive(false);
  frames(3);
  EXPECT_FALSE(panel.activeSelf()) << "shown once";
}

TEST_F(ShellPanelsTest, TheNoConnectionPanelFollowsReachabilityWithinOnePhysicsStep) {
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  world.application().setReachabilityProvider([&reachability] { return reachability; });
  auto& internet = world.CreateGameObject("Shell").AddComponent<Internet>();
  internet.Continuar = panel;
  const float step = world.time().fixedDeltaTime();
  struct Case {
    NetworkReachability reachability;
    bool shown;
  };
  // From the second case on, each one reverses the state before it, so a panel that stopped
  // following would fail. Both kinds of connection are covered.
  for (const Case c : {Case{NetworkReachability::NotReachable, true},
                       Case{NetworkReachability::ReachableViaCarrierDataNetwork, false},
                       Case{NetworkReachability::NotReachable, true},
                       Case{NetworkReachability::ReachableViaLocalAreaNetwork, false}}) {
    reachability = c.reachability;
    // The frame lasts exactly one physics step, so one is due in it. A shorter frame could pass
    // without any.
    frame(step);
    EXPECT_EQ(panel.activeSelf(), c.shown) << static_cast<int>(c.reachability);
  }
}

TEST_F(ShellPanelsTest, TheRetryButtonStartsOverAtTheLoadingScene) {
  scene(SceneIds::kLoading);
  scene(SceneIds::kMenu, [](engine::World& w) { w.CreateGameObject("Shell").AddComponent<Internet>(); });
  load(SceneIds::kMenu);
  // The component is looked up only after the load, since it exists only once the menu has been
  // built.
  world.FindObjectOfType<Internet>()->MudaCena();
  frame();
  EXPECT_EQ(activeScene(), SceneIds::kLoading);
}

TEST_F(ShellPanelsTest, TheBackKeyAndTheQuitButtonQuit) {
  world.CreateGameObject("Shell").AddComponent<FecharJogo>();
  frames(2);
  // Two idle frames show that the component does not quit unprompted, so the request below comes
  // from the key.
  EXPECT_FALSE(world.application().quitRequested());
  engine::InputDriver(world).keyDown(engine::KeyCode::Escape);
  frame();
  EXPECT_TRUE(world.application().quitRequested());
  EXPECT_TRUE(log->contains("Saiu do jogo", engine::LogLevel::Info));

  // A second world is needed because the first already has its quit request and log line, which
  // would hide a button that did nothing. No frame is stepped, so the call must act at once.
  testing::TestWorld other;
  other.world.CreateGameObject("Shell").AddComponent<FecharJogo>().SairDoJogo();
  EXPECT_TRUE(other.world.application().quitRequested());
  EXPECT_TRUE(other.log->contains("Saiu do jogo", engine::LogLevel::Info));
}

}  // namespace
}  // namespace Ridcore
