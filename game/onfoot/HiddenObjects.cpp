/*
 * Keeps handles to the objects it deactivated until showAll reactivates them.
 */
#include "game/onfoot/HiddenObjects.h"

namespace Ridcore {

void HiddenObjects::hide(engine::GameObject& object) {
  if (!object.activeSelf()) return;
  object.SetActive(false);
  hidden_.emplace_back(&object);
}

void HiddenObjects::showAll() {
  // Emptied before the loop, so a hide() made during SetActive cannot alter the list being walked.
  std::vector<engine::Handle<engine::GameObject>> hidden = std::move(hidden_);
  hidden_.clear();
  for (const engine::Handle<engine::GameObject>& entry : hidden) {
    if (engine::GameObject* object = entry.get()) object->SetActive(true);
  }
}

}  // namespace Ridcore
