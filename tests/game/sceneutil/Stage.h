#pragma once
// A small stage for the scene utilities: a World with a log capture, named
// objects, UI buttons and frame stepping.

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Ridcore::testing {

struct Stage {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();

  Stage() { world->log().addSink(log); }

  engine::GameObject& object(const std::string& name, bool active = true) {
    engine::GameObject& o = world->CreateGameObject(name);
    o.SetActive(active);
    return o;
  }
  engine::Button& button(const std::string& name) {
    return engine::RectTransform::Create(*world, name).gameObject().AddComponent<engine::Button>();
  }
  template <class C>
  C& add(const std::string& name = "Componente") {
    return world->CreateGameObject(name).AddComponent<C>();
  }
  void frames(int n = 1, double dt = 0.02) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  static void click(engine::Button& b) { b.onClick().Invoke(); }
};

}  // namespace Ridcore::testing
