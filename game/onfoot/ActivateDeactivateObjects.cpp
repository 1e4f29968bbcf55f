/*
 * Compares the controller object's active flag with the last state seen each frame and acts only
 * when the two differ. Going active hides objects and parks the bike; going inactive undoes both
 * from what hidden_ and lock_ recorded. Tagged objects take a separate path: gathered every frame,
 * then switched by the button.
 */
#include "game/onfoot/ActivateDeactivateObjects.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/onfoot/OwnTagged.h"

namespace Ridcore {

using engine::GameObject;

void ActivateDeactivateObjects::Start() {
  isControllerActive_ = controllerActive();
  // Applied outright, because Update reacts only to a difference and would miss a controller
  // already active here.
  applyControllerState();
  for (const engine::Handle<GameObject>& entry : autoDetectedObjects) {
    if (GameObject* object = entry.get()) object->SetActive(false);
  }
  if (engine::Button* button = toggleButton.get()) {
    button->onClick().AddListener(*this, [this] { ToggleObjectsByTag(); });
  }
}

void ActivateDeactivateObjects::Update() {
  findTaggedObjects();
  if (!motoToLock) {
    if (GameObject* bike = FindOwnTagged(world(), motoTags)) {
      motoToLock.reset(bike);
      // This bike turned up after the controller went active, so applyControllerState had none to
      // park.
      if (isControllerActive_) lock_.park(*bike);
    }
  }
  if (controllerActive() != isControllerActive_) {
    isControllerActive_ = !isControllerActive_;
    applyControllerState();
  }
}

void ActivateDeactivateObjects::OnDisable() {
  lock_.restore();
  hidden_.showAll();
  // A re-enabled switch reads the controller afresh.
  isControllerActive_ = false;
}

void ActivateDeactivateObjects::ToggleObjectsByTag() {
  // All objects get one shared state rather than their own inverted, so one found late falls in
  // step at the next press.
  areTagsActive_ = !areTagsActive_;
  for (const engine::Handle<GameObject>& entry : autoDetectedObjects) {
    if (GameObject* object = entry.get()) object->SetActive(areTagsActive_);
  }
}

bool ActivateDeactivateObjects::controllerActive() const {
  const GameObject* controller = controllerObject.get();
  // The object's own flag counts; an inactive parent alone does not.
  return controller && controller->activeSelf();
}

void ActivateDeactivateObjects::applyControllerState() {
  if (isControllerActive_) {
    for (const engine::Handle<GameObject>& entry : objectsToToggle) {
      if (GameObject* object = entry.get()) hidden_.hide(*object);
    }
    if (GameObject* bike = motoToLock.get()) lock_.park(*bike);
  } else {
    hidden_.showAll();
    lock_.restore();
  }
}

void ActivateDeactivateObjects::findTaggedObjects() {
  std::erase_if(autoDetectedObjects, [](const engine::Handle<GameObject>& object) { return !object; });
  for (const std::string& tag : objectTags) {
    for (GameObject* object : world().FindGameObjectsWithTag(tag)) {
      const bool known = std::any_of(autoDetectedObjects.begin(), autoDetectedObjects.end(),
                                     [object](const engine::Handle<GameObject>& o) { return o.get() == object; });
      // Hiding a known object again would undo the button's press on the next frame.
      if (known) continue;
      autoDetectedObjects.emplace_back(object);
      object->SetActive(false);
    }
  }
}

}  // namespace Ridcore
