/*
 * Looks the clip rectangle up afresh on each call.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask::ClipRect() const {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  // Without a RectTransform the clip has zero size and contains no point.
  return rect ? rect->screenRect() : Rect{};
}

}  // namespace engine
