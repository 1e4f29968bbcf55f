/*
 * Answers name lookups on the state list and gathers the bones its clips need. Lookups scan in
 * order, so the first of several states with one name wins.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  if (states_.empty()) return -1;
  // An unset or unknown default name falls back to the first state; only an empty list gives -1.
  const int named = defaultState_.empty() ? -1 : stateIndex(defaultState_);
  return named >= 0 ? named : 0;
}

AnimatorState* AnimatorController::state(std::string_view name) {
  const int index = stateIndex(name);
  return index >= 0 ? &states_[static_cast<size_t>(index)] : nullptr;
}

std::vector<std::string> AnimatorController::boneNames() const {
  std::vector<std::string> names;
  for (const AnimatorState& state : states_) {
    if (!state.clip) continue;
    for (const BoneCurve& curve : state.clip->curves()) {
      // Clips often share bones, so each name is kept once.
      if (std::find(names.begin(), names.end(), curve.bone) == names.end()) names.push_back(curve.bone);
    }
  }
  return names;
}

}  // namespace engine
