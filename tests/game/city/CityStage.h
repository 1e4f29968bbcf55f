#pragma once
// Test support for the money, fuel and map components: a World with a
// captured log and its preferences (in memory, or a file for restarts), a
// player object tagged "Player" carrying a bike controller and a rigid body,
// and helpers to make labels, buttons and plain objects.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"

namespace citytest {

struct CityStage {
  std::unique_ptr<engine::World> owned = std::make_unique<engine::World>();
  engine::World& world = *owned;
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  engine::GameObject& player;

  // `prefsPath` empty: preferences in memory.
  explicit CityStage(const std::string& prefsPath = {}) : player(makePlayer(*owned, prefsPath)) {
    world.log().addSink(log);
  }

  engine::PlayerPrefs& prefs() { return engine::Prefs(world); }
  Ridcore::ControladorDaMoto& bike() { return *player.GetComponent<Ridcore::ControladorDaMoto>(); }
  engine::Rigidbody& body() { return *player.GetComponent<engine::Rigidbody>(); }

  engine::GameObject& object(const std::string& name, engine::Vec3 position = {0, 0, 0}) {
    engine::GameObject& o = world.CreateGameObject(name);
    o.transform().setPosition(position);
    return o;
  }
  engine::Text& label(const std::string& name) { return world.CreateGameObject(name).AddComponent<engine::Text>(); }
  engine::Button& button(const std::string& name) {
    return world.CreateGameObject(name).AddComponent<engine::Button>();
  }

  void frame(double dt = 1.0 / 60) { world.step(dt); }
  void frames(int count, double dt = 1.0 / 60) {
    for (int i = 0; i < count; ++i) frame(dt);
  }
  // Moves the player and lets one frame see it there.
  void moveTo(engine::Vec3 position, double dt = 1.0 / 60) {
    player.transform().setPosition(position);
    frame(dt);
  }

 private:
  static engine::GameObject& makePlayer(engine::World& world, const std::string& prefsPath) {
    if (!prefsPath.empty()) world.system<engine::PrefsSystem>().open(prefsPath);
    engine::GameObject& p = world.CreateGameObject("Moto");
    p.setTag(Ridcore::Tags::kPlayer);
    p.AddComponent<engine::Rigidbody>().setUseGravity(false);
    p.AddComponent<Ridcore::ControladorDaMoto>();
    return p;
  }
};

}  // namespace citytest
