/*
 * Checks how the consent question and the delayed menu load share one game clock. A test sets the
 * delay and the stored answer, loads scene 0 and steps simulated time to just before and just
 * after each deadline. It then reads the active scene, the popup and the time scale. Answers are
 * given by calling the component's click methods directly, so no input or layout is involved. The
 * delay and the stored answer must be set before start(), because the scene is built and begins
 * running there.
 */
#include "game/shell/Loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/shell/UIManager.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

// Scene 0 holds a popup and the Loading component; scene 1 is an empty menu.
struct LoadingTest : ::testing::Test, testing::TestWorld {
  // The scene builder copies this on each load, so a change takes effect only at the next start().
  float loadingDelay = 2;
  // Handles, not references, because the objects go away when the menu replaces the loading scene.
  // Each new load points them at the new objects.
  engine::Handle<engine::GameObject> popup;
  engine::Handle<Loading> loading;
  std::vector<std::string> opened;

  LoadingTest() {
    world.application().setUrlOpener([this](const std::string& url) { opened.push_back(url); });
    scene(SceneIds::kLoading, [this](engine::World& w) {
      engine::GameObject& p = w.CreateGameObject("GDPR_Popup");
      p.SetActive(false);
      popup = p;
      auto& l = w.CreateGameObject("Loading").AddComponent<Loading>();
      l.loadingDelay = loadingDelay;
      l.GDPR_Popup = p;
      l.privacyPolicyUrl = "https://ridcore.example/privacidade";
      loading = l;
    });
    scene(SceneIds::kMenu);
  }
  void start() { load(SceneIds::kLoading); }
  // The alive() test comes first so that a popup destroyed with its scene reads as not shown
  // instead of being dereferenced.
  bool popupShown() { return popup.alive() && popup->activeSelf(); }
  // Real time passes with the popup open; game time must not.
  void waitWithPopupOpen(double realSeconds) {
    const double gameTime = world.time().time();
    // Five seconds become 300 steps of 1/60 s. Exact equality of the game time is fair, because a
    // time scale of 0 adds nothing to it.
    frames(static_cast<int>(realSeconds * 60));
    EXPECT_EQ(world.time().time(), gameTime);
    EXPECT_EQ(activeScene(), SceneIds::kLoading);
  }
};

struct Answer {
  const char* name;
  void (Loading::*click)();
  int stored;
};

TEST_F(LoadingTest, FirstRunAsksAtOneSecondWithTimeStoppedAndLoadsTheMenuOneSecondAfterTheAnswer) {
  for (const Answer& answer : {Answer{"accept", &Loading::OnUserClickAccept, 0},
                               Answer{"cancel", &Loading::OnUserClickCancel, 1}}) {
    SCOPED_TRACE(answer.name);
    // The first pass leaves an answer stored, which would keep the popup from opening in the
    // second.
    prefs.DeleteKey(PrefKeys::kConsent);
    start();
    // The game clock runs on across both passes, so deadlines are measured from here and not from
    // zero.
    const double started = world.time().time();
    runUntilGameTime(started + 0.95);
    EXPECT_FALSE(popupShown());
    // Once the popup opens, time stops short of this target, and the call then ends at its limit
    // of 100000 frames.
    runUntilGameTime(started + 1.05);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(world.time().timeScale(), 0);
    waitWithPopupOpen(5);

    ((*loading).*answer.click)();
    EXPECT_EQ(prefs.GetInt(PrefKeys::kConsent, -1), answer.stored);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(world.time().timeScale(), 1);
    const double answered = world.time().time();
    // The delay is 2 s and the popup stopped the clock at about 1 s, so about 1 s is left however
    // long the player took. The checks at 0.9 and 1.1 lie on either side of it.
    runUntilGameTime(answered + 0.9);
    EXPECT_EQ(activeScene(), SceneIds::kLoading) << "the load keeps its place in game time";
    runUntilGameTime(answered + 1.1);
    EXPECT_EQ(activeScene(), SceneIds::kMenu);
  }
}

TEST_F(LoadingTest, AStoredAnswerSkipsThePopupAndLoadsAfterTheDelay) {
  for (const int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    prefs.SetInt(PrefKeys::kConsent, stored);
    start();
    const double started = world.time().time();
    // 1.9 s is past the one-second check and short of the load, so the absent popup shows that the
    // check found an answer.
    runUntilGameTime(started + 1.9);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(world.time().timeScale(), 1);
    EXPECT_EQ(activeScene(), SceneIds::kLoading);
    runUntilGameTime(started + 2.1);
    EXPECT_EQ(activeScene(), SceneIds::kMenu);
  }
}

TEST_F(LoadingTest, ALoadDueBeforeTheAnswerWaitsForItInsteadOfLeavingTimeStopped) {
  // One load is due before the one-second check and the other at the same moment. Neither may
  // leave the scene while the question is open.
  for (const float delay : {0.5f, 1.0f}) {
    SCOPED_TRACE(delay);
    loadingDelay = delay;
    prefs.DeleteKey(PrefKeys::kConsent);
    start();
    runUntilGameTime(world.time().time() + 1.05);
    ASSERT_TRUE(popupShown());
    waitWithPopupOpen(3);
    loading->OnUserClickAccept();
    // Three frames are only 0.05 s, enough because the load is already due and does not start its
    // delay again.
    frames(3);
    EXPECT_EQ(activeScene(), SceneIds::kMenu);
    EXPECT_EQ(world.time().timeScale(), 1);
  }
}

TEST_F(LoadingTest, AShortDelayWithAStoredAnswerLoadsWithoutWaitingForTheCheck) {
  loadingDelay = 0.5f;
  prefs.SetInt(PrefKeys::kConsent, 0);
  start();
  const double started = world.time().time();
  // At 0.6 s the one-second check has not run yet, so the load must go by the stored answer alone.
  runUntilGameTime(started + 0.6);
  EXPECT_EQ(activeScene(), SceneIds::kMenu);
}

TEST_F(LoadingTest, ThePrivacyPolicyButtonOpensTheConfiguredPage) {
  start();
  loading->OnUserClickPrivacyPolicy();
  EXPECT_EQ(opened, std::vector<std::string>{"https://ridcore.example/privacidade"});
}

TEST_F(LoadingTest, TheAdsSettingsButtonForgetsTheAnswerAndAsksAgain) {
  engine::Handle<UIManager> shell;
  // This replaces the empty menu registered by the fixture. The builder writes to a local handle
  // by reference, so the menu may be loaded only while this test runs.
  scene(SceneIds::kMenu, [&shell](engine::World& w) {
    auto& panel = w.CreateGameObject("PainelMenu");
    auto& manager = w.CreateGameObject("Shell").AddComponent<UIManager>();
    manager.panelMenu = panel;
    shell = manager;
  });
  prefs.SetInt(PrefKeys::kConsent, 1);
  load(SceneIds::kMenu);
  shell->OnUserClickAdsSettings();
  EXPECT_EQ(prefs.GetInt(PrefKeys::kConsent, 5), -1);
  frame();
  EXPECT_EQ(activeScene(), SceneIds::kLoading);
  // The popup returning after the usual second shows that -1 counts as no answer, just like a
  // missing key.
  runUntilGameTime(world.time().time() + 1.05);
  EXPECT_TRUE(popupShown());
}

}  // namespace
}  // namespace Ridcore
