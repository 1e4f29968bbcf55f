/*
 * Plays the on-foot scene for tests by turning control names into touches. Each name owns at most
 * one finger, whose id and last position are kept in two maps so that a later drag or release
 * reaches the same touch. The component pointers are borrowed from the world and live only as long
 * as it does.
 */
#include "OnFootScene.h"

#include <stdexcept>

#include "content/GameContent.h"
#include "content/onfoot/OnFootCharacter.h"
#include "content/onfoot/OnFootHud.h"
#include "content/onfoot/OnFootTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/onfoot/AimBehaviourBasicMobile.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/FlyBehaviourMobile.h"
#include "game/onfoot/MoveBehaviourMobile.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"

namespace onfoottest {

using namespace engine;

// Content is registered before the scene is loaded by name, and one step runs before the lookups.
// A missing piece throws here, so accessors such as move() and camera() can dereference without a
// check.
OnFootScene::OnFootScene() {
  input_ = std::make_unique<InputDriver>(*world_);
  input_->setScreenSize(1280, 720);
  Ridcore::RegisterGameContent(*world_, {});
  world_->scenes().LoadScene(Ridcore::OnFootTestScene::kName);
  world_->step(kFrame);
  character_ = world_->Find(Ridcore::OnFootCharacter::kName);
  if (!character_) throw std::runtime_error("the on-foot scene has no character");
  manager_ = character_->GetComponent<Ridcore::BasicBehaviourMobile>();
  move_ = character_->GetComponent<Ridcore::MoveBehaviourMobile>();
  fly_ = character_->GetComponent<Ridcore::FlyBehaviourMobile>();
  aim_ = character_->GetComponent<Ridcore::AimBehaviourBasicMobile>();
  camera_ = world_->FindObjectOfType<Ridcore::ThirdPersonOrbitCamBasicMobile>();
  if (!manager_ || !move_ || !fly_ || !aim_ || !camera_) throw std::runtime_error("the on-foot scene is incomplete");
  // Settle on the ground.
  run(0.5);
}

Rigidbody& OnFootScene::body() const { return *character_->GetComponent<Rigidbody>(); }
Animator& OnFootScene::animator() const { return *character_->GetComponent<Animator>(); }

int OnFootScene::fingerOf(const std::string& inputName) const {
  auto it = fingers_.find(inputName);
  return it == fingers_.end() ? -1 : it->second;
}

void OnFootScene::press(const std::string& inputName) {
  const RectTransform* rect = Ridcore::OnFootHud::Find(*world_, inputName);
  if (!rect) throw std::runtime_error("no control " + inputName);
  const Vec2 centre = rect->screenRect().center();
  // Pressing a control that is already held changes nothing, so its touch does not begin twice.
  if (fingers_.count(inputName)) return;
  fingers_[inputName] = nextFinger_++;
  fingerAt_[inputName] = centre;
  input_->touchBegan(fingers_[inputName], centre);
}

void OnFootScene::release(const std::string& inputName) {
  auto it = fingers_.find(inputName);
  if (it == fingers_.end()) return;
  // Lifts where the finger last was, which for a dragged stick is not the centre.
  input_->touchEnded(it->second, fingerAt_[inputName]);
  fingers_.erase(it);
}

void OnFootScene::stick(const std::string& xAxisName, Vec2 deflection) {
  const RectTransform* rect = Ridcore::OnFootHud::Find(*world_, xAxisName);
  if (!rect) throw std::runtime_error("no stick " + xAxisName);
  const Rect area = rect->screenRect();
  // On the first call, touch-down and drag fall in separate frames; later calls move the finger
  // already down.
  if (!fingers_.count(xAxisName)) {
    press(xAxisName);
    frames(1);
  }
  // Deflection 1 reaches the rectangle's edge: on a 200 by 200 area, {0, 0.5} lands 50 from the
  // centre along y. The caller must run the next frame.
  const Vec2 at = area.center() + deflection * area.size() * 0.5f;
  fingerAt_[xAxisName] = at;
  input_->touchMoved(fingers_[xAxisName], at);
}

void OnFootScene::frames(int count) {
  for (int i = 0; i < count; ++i) world_->step(kFrame);
}

Vec3 OnFootScene::position() const { return character_->transform().position(); }

Vec3 OnFootScene::horizontalVelocity() const {
  Vec3 v = body().velocity();
  v.y = 0;
  return v;
}

// Signed, so a heading of 350 degrees reads as -10.
float OnFootScene::yaw() const { return math::SignedAngle180(character_->transform().eulerAngles().y); }

}  // namespace onfoottest
