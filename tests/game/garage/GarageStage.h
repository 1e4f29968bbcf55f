#pragma once
// A small stage for the workshop and outfit tests: a World with a captured
// log and preferences (in memory, or in a file so that a second stage on the
// same file is the game restarted), and helpers for model lists, buttons
// and cameras.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace Ridcore::testing {

struct GarageStage {
  engine::World world;
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();

  // `prefsPath` empty: preferences in memory.
  explicit GarageStage(const std::string& prefsPath = {}) {
    world.log().addSink(log);
    if (!prefsPath.empty()) world.system<engine::PrefsSystem>().open(prefsPath);
  }

  engine::PlayerPrefs& prefs() { return engine::Prefs(world); }

  // `count` models named prefix0, prefix1, ... (all shown).
  std::vector<engine::Handle<engine::GameObject>> models(const std::string& prefix, int count) {
    std::vector<engine::Handle<engine::GameObject>> list;
    for (int i = 0; i < count; ++i) list.emplace_back(world.CreateGameObject(prefix + std::to_string(i)));
    return list;
  }
  engine::Button& button(const std::string& name) { return world.CreateGameObject(name).AddComponent<engine::Button>(); }
  engine::Camera& camera(const std::string& name) { return world.CreateGameObject(name).AddComponent<engine::Camera>(); }

  void frame(double dt = 1.0 / 60) { world.step(dt); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
};

// Which models of a list are shown.
inline std::vector<bool> Shown(const std::vector<engine::Handle<engine::GameObject>>& list) {
  std::vector<bool> shown;
  for (const auto& model : list) shown.push_back(model->activeSelf());
  return shown;
}

// A preferences file of the test's own, removed at the end.
struct PrefsFile {
  std::string path = ::testing::TempDir() + "garage-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
  PrefsFile() { std::remove(path.c_str()); }
  ~PrefsFile() { std::remove(path.c_str()); }
};

}  // namespace Ridcore::testing
