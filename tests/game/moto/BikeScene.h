#pragma once
// Test support: a World with the game's content and the bike test scene
// loaded, its street bike (or another bike template) started, and a control pad that presses the
// on-screen controls with injected touches.

#include <functional>
#include <memory>
#include <optional>

#include "apps/game/ControlPad.h"
#include "engine/core/World.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"

namespace mototest {

class BikeScene {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  struct Setup {
    // Runs before the scene loads (preferences, say).
    std::function<void(engine::World&)> beforeLoad;
    // Runs after the scene is built and before its components start (to
    // move the bike or change its settings).
    std::function<void(Ridcore::ControladorDaMoto&)> beforeStart;
    // Ride this bike template in place of the scene's street bike.
    const char* bikeTemplate;
  };

  explicit BikeScene(const Setup& setup = {});

  engine::World& world() { return *world_; }
  Ridcore::ControladorDaMoto& bike() { return *bike_; }
  Ridcore::ControladorCelular& controls() { return *bike_->GetComponent<Ridcore::ControladorCelular>(); }
  Ridcore::ControlPad& pad() { return *pad_; }
  engine::CaptureLogSink& log() { return *log_; }

  // Rides without the on-screen controls: from now on they are off and every
  // frame starts by handing `controls` to the bike's input entry point.
  void holdControls(const Ridcore::ControladorDaMoto::Controls& controls);

  void frames(int count);
  void run(double seconds);
  // Steps until `done` holds; false when `maxSeconds` of game time passed first.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);

  float speed() const;
  // The bike's velocity along its own forward axis.
  float forwardSpeed() const;
  // Heading (Euler y) in degrees, (-180, 180].
  float yaw() const;
  // Signed Euler angles of the bike, degrees: roll (+ left side down) and pitch (+ nose down).
  float roll() const;
  float pitch() const;

 private:
  // One frame, the held controls first.
  void step();

  std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
  Ridcore::ControlPad* pad_ = nullptr;
  engine::Handle<Ridcore::ControladorDaMoto> bike_;
  std::optional<Ridcore::ControladorDaMoto::Controls> held_;
};

}  // namespace mototest
