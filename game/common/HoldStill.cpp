/*
 * Keeps a body kinematic while at least one reason to hold it remains. The reasons and the body's
 * earlier kinematic state live in a HoldStill component on its object, added by the first hold and
 * kept after the last release.
 */
#include "game/common/HoldStill.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Ridcore {

void HoldStill::hold(engine::Rigidbody& body, std::string_view reason) {
  auto* record = body.gameObject().GetComponent<HoldStill>();
  if (!record) record = &body.gameObject().AddComponent<HoldStill>();
  auto& reasons = record->reasons_;
  // Reasons are not counted: holding twice for one reason is undone by one release.
  if (std::find(reasons.begin(), reasons.end(), reason) != reasons.end()) return;
  if (reasons.empty()) {
    record->priorKinematic_ = body.isKinematic();
    if (!body.isKinematic()) {
      body.setVelocity({0, 0, 0});
      body.setAngularVelocity({0, 0, 0});
    }
    body.setIsKinematic(true);
  }
  reasons.emplace_back(reason);
}

void HoldStill::release(engine::Rigidbody& body, std::string_view reason) {
  auto* record = body.gameObject().GetComponent<HoldStill>();
  if (!record) return;
  auto& reasons = record->reasons_;
  auto it = std::find(reasons.begin(), reasons.end(), reason);
  if (it == reasons.end()) return;
  reasons.erase(it);
  // Held for "a" and "b", the body stays kinematic after "a" is released; releasing "b" restores
  // the state saved by the first hold.
  if (reasons.empty()) body.setIsKinematic(record->priorKinematic_);
}

bool HoldStill::isHeld(const engine::Rigidbody& body, std::string_view reason) {
  const auto* record = body.gameObject().GetComponent<HoldStill>();
  if (!record) return false;
  if (reason.empty()) return !record->reasons_.empty();
  return std::find(record->reasons_.begin(), record->reasons_.end(), reason) != record->reasons_.end();
}

}  // namespace Ridcore
