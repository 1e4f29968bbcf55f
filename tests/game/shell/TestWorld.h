#pragma once
// A World for the front-door tests: a captured log, the World's in-memory
// preferences, scenes registered by the test and frame stepping.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"

namespace Ridcore::testing {

struct TestWorld {
  engine::World world;
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  engine::PlayerPrefs& prefs = engine::Prefs(world);

  TestWorld() { world.log().addSink(log); }

  // A scene whose builder runs `build` (an empty scene without one).
  void scene(int index, std::function<void(engine::World&)> build = {}) {
    world.scenes().registerScene(index, "Cena" + std::to_string(index), [build](engine::World& w) {
      if (build) build(w);
    });
  }
  // The build index of the loaded scene; -1 before any.
  int activeScene() {
    const engine::Scene* scene = world.scenes().activeScene();
    return scene ? scene->buildIndex() : -1;
  }
  // Loads scene `index` at once (one frame).
  void load(int index) {
    world.scenes().LoadScene(index);
    frame();
  }
  void frame(double dt = 1.0 / 60) { world.step(dt); }
  void frames(int count, double dt = 1.0 / 60) {
    for (int i = 0; i < count; ++i) frame(dt);
  }
  // Steps until the game clock reaches `gameTime` (at most `maxFrames` frames).
  void runUntilGameTime(double gameTime, double dt = 1.0 / 60, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames && world.time().time() < gameTime; ++i) frame(dt);
  }
};

}  // namespace Ridcore::testing
