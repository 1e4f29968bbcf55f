/*
 * Scrolls a content rectangle by changing its anchored position, with bounds measured in the
 * viewport's space. A drag stores its starting point, and later drag events place the content
 * relative to that start, corrected by boundsOffset. LayoutSettled pulls stray content back when
 * no drag is running, then reports a changed normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ScrollRect::ScrollRect(GameObject& owner) : Behaviour(owner), ownRect_(RectTransform::Require(owner)) {}

RectTransform& ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return *v;
  return *ownRect_;
}

// Dereferences content_ unchecked, so callers must first make sure it is alive.
Rect ScrollRect::contentBounds() const {
  const RectTransform& view = viewport();
  const RectTransform& content = *content_;
  Vec2 min(0, 0), max(0, 0);
  bool first = true;
  for (const Vec3& corner : content.worldCorners()) {
    const Vec2 p(view.transform().InverseTransformPoint(corner));
    min = first ? p : glm::min(min, p);
    max = first ? p : glm::max(max, p);
    first = false;
  }
  const Vec2 viewSize = view.rect().size();
  const Vec2 pivot = content.pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = viewSize[axis] - (max[axis] - min[axis]);
    // With a view 100 high, content 60 high and pivot y 1, the excess of 40 all goes below: the
    // bounds keep the content's top edge, so content at rest sits against the top.
    if (excess > 0) {
      min[axis] -= excess * pivot[axis];
      max[axis] += excess * (1 - pivot[axis]);
    }
  }
  return Rect::MinMax(min, max);
}

Vec2 ScrollRect::boundsOffset(Vec2 contentMove) const {
  const Rect view = viewport().rect();
  const Rect bounds = contentBounds();
  Vec2 offset(0, 0);
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) continue;
    const float minOffset = view.min()[axis] - (bounds.min()[axis] + contentMove[axis]);
    const float maxOffset = view.max()[axis] - (bounds.max()[axis] + contentMove[axis]);
    // A negative minOffset is a gap at the minimum edge: view 0..100 with bounds 10..210 gives
    // -10, the move that closes it. The bounds are at least as large as the view, so a gap can
    // open on one side at a time. The tolerance ignores rounding noise.
    if (minOffset < -0.001f) {
      offset[axis] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!content_.alive()) return {0, 0};
  const Rect view = viewport().rect();
  const Rect bounds = contentBounds();
  Vec2 result(0, 0);
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = bounds.size()[axis] - view.size()[axis];
    if (hidden <= 0.001f) {
      result[axis] = view.min()[axis] > bounds.min()[axis] ? 1.0f : 0.0f;
    } else {
      // View 0..100 with bounds -50..150 hides 100, and 50 of that lies below the view, giving
      // 0.5.
      result[axis] = (view.min()[axis] - bounds.min()[axis]) / hidden;
    }
  }
  return result;
}

void ScrollRect::setNormalizedPosition(int axis, float value) {
  if (!content_.alive()) return;
  const Rect view = viewport().rect();
  const Rect bounds = contentBounds();
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // Inverse of normalizedPosition: value 0.25 with 200 hidden puts the content's minimum edge 50
  // below the view's. The value is not clamped here; on an enabled axis LayoutSettled pulls an
  // overshoot back.
  const float wantedMin = view.min()[axis] - value * hidden;
  Vec2 delta(0, 0);
  delta[axis] = wantedMin - bounds.min()[axis];
  moveContent(delta);
}

void ScrollRect::moveContent(Vec2 delta) {
  if (delta == Vec2(0, 0)) return;
  RectTransform& content = *content_;
  content.setAnchoredPosition(content.anchoredPosition() + delta);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !content_.alive()) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position,
                                                                eventData.pressCamera, local)) {
    return;
  }
  dragging_ = true;
  pointerStart_ = local;
  contentStart_ = content_->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !content_.alive()) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position,
                                                                eventData.pressCamera, local)) {
    return;
  }
  // Measured from the drag's start, not the previous event, so content held at an edge stays there
  // until the pointer has come back over the distance it overshot.
  Vec2 move = local - pointerStart_;
  if (!horizontal_) move.x = 0;
  if (!vertical_) move.y = 0;
  const Vec2 wanted = contentStart_ + move;
  const Vec2 step = wanted - content_->anchoredPosition();
  // If a step of 30 would open a gap of 10, boundsOffset returns -10 and the content moves 20.
  moveContent(step + boundsOffset(step));
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::LayoutSettled() {
  if (!content_.alive()) return;
  // Correct the bounds before reading the position, so listeners get the settled value. During a
  // drag OnDrag does the bounding itself.
  if (!dragging_) moveContent(boundsOffset({0, 0}));
  const Vec2 position = normalizedPosition();
  if (reported_ && position == lastReported_) return;
  // The first pass only records a baseline, so the initial layout raises no event.
  const bool first = !reported_;
  reported_ = true;
  lastReported_ = position;
  if (!first) onValueChanged_.Invoke(position);
}

Rect ScrollRect::ClipRect() const { return viewport().screenRect(); }

}  // namespace engine
