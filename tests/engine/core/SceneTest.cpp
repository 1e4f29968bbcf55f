/*
 * Checks when scene changes take effect and what survives them. The fixture registers three
 * scenes, each building one tagged root object, so the root found by tag tells which scene is
 * loaded. Load requests are carried out by later steps of the world, and the names of unloaded
 * scenes are collected through a subscription.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct SceneTest : ::testing::Test {
  World world;
  std::vector<std::string> unloaded;
  Subscription sub;
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      // `i` is captured by value because the builder runs at load time, long after the loop has
      // ended.
      world.scenes().registerScene(i, "Scene" + std::to_string(i), [i](World& w) {
        w.CreateGameObject("Root" + std::to_string(i)).setTag("SceneRoot");
      });
    }
    sub = world.scenes().sceneUnloaded.subscribe([this](const std::string& name) { unloaded.push_back(name); });
  }
  std::string rootName() {
    GameObject* go = world.FindWithTag("SceneRoot");
    return go ? go->name() : "";
  }
};

}  // namespace

TEST_F(SceneTest, LoadReplacesAtTheEndOfTheFrameAndRaisesUnload) {
  world.scenes().LoadScene(0);
  // The request alone changes nothing; the root appears once the step has run.
  EXPECT_EQ(rootName(), "");
  world.step(0.01);
  EXPECT_EQ(rootName(), "Root0");
  EXPECT_EQ(world.scenes().activeScene()->name(), "Scene0");

  world.scenes().LoadScene("Scene1");
  world.step(0.01);
  EXPECT_EQ(rootName(), "Root1");
  EXPECT_EQ(world.FindGameObjectsWithTag("SceneRoot").size(), 1u);
  // Loading Scene0 raised no unload, since no scene was active before it.
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Scene0"}));
}

TEST_F(SceneTest, LastRequestOfAFrameWins) {
  world.scenes().LoadScene(0);
  world.scenes().LoadScene(2);
  world.step(0.01);
  EXPECT_EQ(rootName(), "Root2");
}

TEST_F(SceneTest, AsyncLoadCompletesOverFollowingFrames) {
  auto op = world.scenes().LoadSceneAsync(1);
  EXPECT_FALSE(op->isDone());
  // Unlike LoadScene, the asynchronous load is still pending after one step and is done after the
  // second.
  world.step(0.01);
  EXPECT_FALSE(op->isDone());
  world.step(0.01);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(rootName(), "Root1");
}

TEST_F(SceneTest, DontDestroyOnLoadSurvivesAndUnknownSceneIsLogged) {
  auto capture = std::make_shared<CaptureLogSink>();
  world.log().addSink(capture);
  world.scenes().LoadScene(0);
  world.step(0.01);
  auto& keeper = world.CreateGameObject("Keeper");
  world.DontDestroyOnLoad(keeper);
  Handle<GameObject> h(keeper);
  world.scenes().LoadScene(1);
  world.step(0.01);
  EXPECT_TRUE(h.alive());
  // No scene has index 9: the request is logged as an error and Scene1 stays loaded.
  world.scenes().LoadScene(9);
  world.step(0.01);
  EXPECT_TRUE(capture->contains("build index 9", LogLevel::Error));
  EXPECT_EQ(rootName(), "Root1");
}
