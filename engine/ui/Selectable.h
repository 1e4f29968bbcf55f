#pragma once
// Base of the interactive widgets: an `interactable` flag on top of the
// component's enabled flag. A widget that is not interactable still catches
// the pointer (its graphic stays a raycast target) but does nothing; a
// disabled widget component receives no events at all.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class RectTransform;

class Selectable : public Behaviour {
 public:
  explicit Selectable(GameObject& owner);

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  // Interactable, enabled and active.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  RectTransform& rectTransform() const;

 private:
  Handle<RectTransform> rectTransform_;
  bool interactable_ = true;
};

}  // namespace engine
