/*
 * Records a bone tree's local rotations once, then in each late update writes either identity or
 * the recorded rotation back to it.
 */
#include "game/moto/HandController.h"

namespace Ridcore {

namespace {

void Collect(engine::Transform& node, std::vector<engine::Handle<engine::Transform>>& fingers,
             std::vector<engine::Quat>& rotations) {
  for (engine::Transform* child : node.children()) {
    fingers.emplace_back(child);
    rotations.push_back(child->localRotation());
    Collect(*child, fingers, rotations);
  }
}

}  // namespace

void HandController::Awake() {
  fingers.clear();
  rotations.clear();
  Collect(transform(), fingers, rotations);
}

void HandController::LateUpdate() {
  for (size_t i = 0; i < fingers.size(); ++i) {
    // A finger destroyed since waking is skipped, and its slot stays so later indices still match
    // their rotations.
    if (engine::Transform* finger = fingers[i].get()) {
      finger->setLocalRotation(isHandOpen ? engine::math::kIdentity : rotations[i]);
    }
  }
}

}  // namespace Ridcore
