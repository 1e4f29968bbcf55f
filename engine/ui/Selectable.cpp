/*
 * Gets the owner's RectTransform through Require, which adds a missing one, and keeps a handle to
 * it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Selectable::Selectable(GameObject& owner) : Behaviour(owner), rectTransform_(RectTransform::Require(owner)) {}

RectTransform& Selectable::rectTransform() const { return *rectTransform_; }

}  // namespace engine
