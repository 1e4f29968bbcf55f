/*
 * Stacks the active children that have a RectTransform from the top down. A first pass measures
 * heights and their total, so the group can be resized before a second pass sizes and places the
 * rows.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VerticalLayoutGroup::VerticalLayoutGroup(GameObject& owner)
    : Behaviour(owner), rectTransform_(RectTransform::Require(owner)) {}

void VerticalLayoutGroup::LayoutChildren() {
  RectTransform& self = *rectTransform_;
  struct Row {
    RectTransform* rect;
    float height;
  };
  std::vector<Row> rows;
  float total = padding_.top + padding_.bottom;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    // Spacing goes between rows only, so the first adds none.
    if (!rows.empty()) total += spacing_;
    rows.push_back({rt, rt->rect().height});
    total += rows.back().height;
  }
  if (fitHeight_) self.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);

  const float innerWidth = self.rect().width - padding_.left - padding_.right;
  float y = padding_.top;
  for (const Row& row : rows) {
    RectTransform& rt = *row.rect;
    const float width = controlChildWidth_ ? innerWidth : rt.rect().width;
    // Point anchors at the parent's top-left make positions count down from the top, hence the
    // negative y. With y = 10, height 40 and pivot y 0.5, the pivot lands at -30.
    rt.setAnchors({0, 1}, {0, 1});
    rt.SetSizeWithCurrentAnchors({width, row.height});
    const Vec2 pivot = rt.pivot();
    rt.setAnchoredPosition({padding_.left + pivot.x * width, -y - (1 - pivot.y) * row.height});
    y += row.height + spacing_;
  }
}

}  // namespace engine
