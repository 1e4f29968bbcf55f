/*
 * Counts holders by reason in a record component on the object. Only the change from no reason to
 * one saves and disables the scripts, and only the change back to none restores them. Calls in
 * between touch just the list of reasons.
 */
#include "game/onfoot/ScriptHold.h"

#include <algorithm>

#include "game/common/GameScripts.h"

namespace Ridcore {

void ScriptHold::hold(engine::GameObject& object, std::string_view reason) {
  auto* record = object.GetComponent<ScriptHold>();
  if (!record) record = &object.AddComponent<ScriptHold>();
  auto& reasons = record->reasons_;
  if (std::find(reasons.begin(), reasons.end(), reason) != reasons.end()) return;
  // A second reason must not record again: it would save the scripts as disabled, and the last
  // release would leave them off.
  if (reasons.empty()) {
    record->prior_.clear();
    for (engine::Behaviour* script : GameScriptsOn(object)) {
      record->prior_.push_back({engine::Handle<engine::Behaviour>(script), script->enabled()});
      script->setEnabled(false);
    }
  }
  reasons.emplace_back(reason);
}

void ScriptHold::release(engine::GameObject& object, std::string_view reason) {
  auto* record = object.GetComponent<ScriptHold>();
  if (!record) return;
  auto& reasons = record->reasons_;
  auto it = std::find(reasons.begin(), reasons.end(), reason);
  if (it == reasons.end()) return;
  reasons.erase(it);
  if (!reasons.empty()) return;
  for (const Prior& prior : record->prior_) {
    // Writes the saved flag rather than true, so a script that was off stays off; destroyed
    // scripts are skipped.
    if (engine::Behaviour* script = prior.script.get()) script->setEnabled(prior.enabled);
  }
  record->prior_.clear();
}

bool ScriptHold::isHeld(const engine::GameObject& object, std::string_view reason) {
  const auto* record = object.GetComponent<ScriptHold>();
  if (!record) return false;
  if (reason.empty()) return !record->reasons_.empty();
  return std::find(record->reasons_.begin(), record->reasons_.end(), reason) != record->reasons_.end();
}

}  // namespace Ridcore
