/*
 * Calls a world's application object the way a platform layer would and checks what comes out:
 * callbacks on behaviours, links passed to the opener, and the reachability and quality values.
 * Each test builds its own world, so no application state carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

class FocusWatcher : public Behaviour {
 public:
  using Behaviour::Behaviour;
  std::vector<std::string> seen;
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

}  // namespace

TEST(ApplicationTest, FocusPauseAndQuitReachBehavioursOnce) {
  World world;
  auto& w = world.CreateGameObject("W").AddComponent<FocusWatcher>();
  world.step(0.01);
  world.application().setFocus(false);
  // Repeats the current state, so it must add no second "blur"; the doubled Quit below is checked
  // the same way.
  world.application().setFocus(false);
  world.application().setPaused(true);
  world.application().setPaused(false);
  world.application().setFocus(true);
  world.application().Quit();
  world.application().Quit();
  EXPECT_EQ(w.seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
  EXPECT_TRUE(world.application().quitRequested());
}

TEST(ApplicationTest, OnlyHttpLinksReachTheOpener) {
  World world;
  auto capture = std::make_shared<CaptureLogSink>();
  world.log().addSink(capture);
  std::vector<std::string> opened;
  world.application().setUrlOpener([&](const std::string& url) { opened.push_back(url); });
  struct Case {
    std::string url;
    bool accepted;
  };
  // Besides other schemes, the refused links include a scheme with no host, a space or newline
  // inside the address, and text in front of the scheme.
  const Case cases[] = {
      {"https://example.org/privacy", true}, {"http://example.org", true},    {"", false},
      {"file:///etc/passwd", false},          {"javascript:alert(1)", false}, {"https://", false},
      {"https://a.b/x y", false},             {"https://a.b/\n", false},      {"-x https://a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(world.application().OpenURL(c.url), c.accepted) << c.url;
  // The opener sees the two accepted links, unchanged and in call order; a refused one must not
  // reach it.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "http://example.org"}));
  EXPECT_TRUE(capture->contains("OpenURL refused", LogLevel::Warning));
}

TEST(ApplicationTest, ReachabilityIsPluggableAndQualityClamped) {
  World world;
  world.application().setReachabilityProvider([] { return NetworkReachability::NotReachable; });
  EXPECT_EQ(world.application().internetReachability(), NetworkReachability::NotReachable);
  // Level 7 is clamped to 2, the highest, and the `false` passed here is what
  // lastQualityChangeApplyExpensive reports back.
  world.application().SetQualityLevel(7, false);
  EXPECT_EQ(world.application().qualityLevel(), 2);
  EXPECT_FALSE(world.application().lastQualityChangeApplyExpensive());
  EXPECT_FALSE(Application::version().empty());
}
