#pragma once
// The on-foot test scene loaded in a World on a 1280 x 720 screen, played
// through its HUD: fingers go down on the controls' rectangles and sticks
// are dragged to a deflection, the way a player's thumbs would.

#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace Ridcore {
class AimBehaviourBasicMobile;
class BasicBehaviourMobile;
class FlyBehaviourMobile;
class MoveBehaviourMobile;
class ThirdPersonOrbitCamBasicMobile;
}  // namespace Ridcore

namespace onfoottest {

inline constexpr double kFrame = 1.0 / 60.0;

class OnFootScene {
 public:
  OnFootScene();

  engine::World& world() { return *world_; }
  engine::GameObject& character() const { return *character_; }
  Ridcore::BasicBehaviourMobile& manager() const { return *manager_; }
  Ridcore::MoveBehaviourMobile& move() const { return *move_; }
  Ridcore::FlyBehaviourMobile& fly() const { return *fly_; }
  Ridcore::AimBehaviourBasicMobile& aim() const { return *aim_; }
  Ridcore::ThirdPersonOrbitCamBasicMobile& camera() const { return *camera_; }
  engine::Rigidbody& body() const;
  engine::Animator& animator() const;

  // A finger on the control entered under `inputName`, lifted by release.
  void press(const std::string& inputName);
  void release(const std::string& inputName);
  // A finger on the stick of `xAxisName` ("Horizontal" or "Analog X"),
  // dragged to the deflection (-1..1 per axis) a frame later.
  void stick(const std::string& xAxisName, engine::Vec2 deflection);
  void releaseStick(const std::string& xAxisName) { release(xAxisName); }
  int fingerOf(const std::string& inputName) const;

  void frames(int count);
  void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::Vec3 position() const;
  engine::Vec3 horizontalVelocity() const;
  float yaw() const;

 private:
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
  std::unique_ptr<engine::InputDriver> input_;
  std::map<std::string, int> fingers_;
  std::map<std::string, engine::Vec2> fingerAt_;
  int nextFinger_ = 1;
  engine::GameObject* character_ = nullptr;
  Ridcore::BasicBehaviourMobile* manager_ = nullptr;
  Ridcore::MoveBehaviourMobile* move_ = nullptr;
  Ridcore::FlyBehaviourMobile* fly_ = nullptr;
  Ridcore::AimBehaviourBasicMobile* aim_ = nullptr;
  Ridcore::ThirdPersonOrbitCamBasicMobile* camera_ = nullptr;
};

}  // namespace onfoottest
