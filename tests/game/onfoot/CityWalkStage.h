#pragma once
// The riding scene's stage for the ride/walk tests: the city, the chase
// camera, the bike and riding HUDs and the walk mode, with a screen of
// 1280 x 720 to tap on and the on-foot stick to push. The bike is the
// test's own to place.

#include <functional>

#include "content/BikeHud.h"
#include "content/ChaseCamera.h"
#include "content/GameContent.h"
#include "content/city/City.h"
#include "content/hud/RidingHud.h"
#include "content/onfoot/OnFootCharacter.h"
#include "content/onfoot/OnFootHud.h"
#include "content/onfoot/WalkInCity.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Ridcore::Testing {

struct CityWalkStage {
  static constexpr double kFrame = 1.0 / 60.0;

  engine::World world;
  engine::InputDriver input{world};
  engine::GameObject* chaseCamera = nullptr;
  engine::GameObject* mode = nullptr;
  engine::GameObject* walker = nullptr;

  // `beforeHud` adds to the stage ahead of the HUDs (the riding scene builds its stage first).
  explicit CityWalkStage(const std::function<void(engine::World&)>& beforeHud = {}) {
    input.setScreenSize(1280, 720);
    RegisterGameContent(world, {});
    world.system<engine::EventSystem>();
    City::Build(world);
    chaseCamera = &ChaseCamera::Build(world);
    if (beforeHud) beforeHud(world);
    BikeHud::Build(world);
    RidingHud::Build(world);
    mode = &WalkInCity::AddToRidingScene(world);
    walker = &mode->transform().Find(OnFootCharacter::kName)->gameObject();
  }

  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.step(kFrame);
  }
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) world.step(kFrame);
    return done();
  }
  static bool offered(engine::Button& button) { return button.gameObject().activeInHierarchy(); }
  // A finger taps the button where it shows on the screen.
  void tap(engine::Button& button) {
    const engine::Vec2 at = button.GetComponent<engine::RectTransform>()->screenRect().center();
    input.touchBegan(7, at);
    world.step(kFrame);
    input.touchEnded(7, at);
    world.step(kFrame);
  }
  // A thumb on the on-foot move stick, pushed all the way forward.
  void pushStick() {
    const engine::Rect area = OnFootHud::Find(world, "Vertical")->screenRect();
    input.touchBegan(8, area.center());
    world.step(kFrame);
    input.touchMoved(8, area.center() + engine::Vec2{0, area.size().y * 0.5f});
  }
  void releaseStick() { input.touchEnded(8, OnFootHud::Find(world, "Vertical")->screenRect().center()); }
};

}  // namespace Ridcore::Testing
