/*
 * Ties a graphic to the RectTransform on its own object, which also serves as the default hit
 * area.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Graphic::Graphic(GameObject& owner) : Behaviour(owner), rectTransform_(RectTransform::Require(owner)) {}

RectTransform& Graphic::rectTransform() const { return *rectTransform_; }

// Searched on each call, so a move to another canvas needs no update here.
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vec2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(*rectTransform_, screenPoint);
}

}  // namespace engine
