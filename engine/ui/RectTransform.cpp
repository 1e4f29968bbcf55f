/*
 * Computes a rectangle from its parent's size, the anchors, the pivot and the size delta, and
 * keeps the local position in step with it. The local x and y are a reference point in the parent
 * plus the anchored position. The reference last used is stored, and a change in it is applied
 * only when anchoredPosition or worldCorners asks, so a local position read directly from the
 * Transform may lag behind a parent's resize.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"

namespace engine {

RectTransform::RectTransform(GameObject& owner) : Component(owner) {
  // Whatever local position the object already has counts as its offset from this reference.
  placedParent_ = parentRect();
  placedReference_ = anchorReference();
}

RectTransform& RectTransform::Require(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(World& world, std::string name, Transform* parent) {
  GameObject& go = world.CreateGameObject(std::move(name), parent);
  return go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// In local space with the pivot at the origin. Under a parent 800 wide, anchors 0 to 1 and a delta
// of -20 give 780; a pivot of 0.5 puts the left edge at -390. Without a parent rectangle the size
// is just the delta.
Rect RectTransform::rect() const {
  const RectTransform* parent = parentRect();
  const Vec2 parentSize = parent ? parent->rect().size() : Vec2(0, 0);
  const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vec2 min = -pivot_ * size;
  return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return {0, 0};
  const Rect pr = parent->rect();
  return pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::refreshPlacement() const {
  const RectTransform* parent = parentRect();
  // World corners pass through the ancestors' transforms, so those are settled first.
  if (parent) parent->refreshPlacement();
  const Vec2 reference = anchorReference();
  // Under a new parent the local position is kept, and the anchored position changes instead.
  if (parent != placedParent_) {
    placedParent_ = parent;
    placedReference_ = reference;
    return;
  }
  if (reference == placedReference_) return;
  Vec3 local = transform().localPosition();
  // Shifting by the difference keeps the anchored position: a reference going from 400 to 500
  // moves x by 100.
  local.x += reference.x - placedReference_.x;
  local.y += reference.y - placedReference_.y;
  transform().setLocalPosition(local);
  placedReference_ = reference;
}

void RectTransform::placeAt(Vec2 anchoredPosition) const {
  const Vec2 reference = anchorReference();
  Vec3 local = transform().localPosition();
  local.x = reference.x + anchoredPosition.x;
  local.y = reference.y + anchoredPosition.y;
  // Only x and y are replaced; z is kept.
  transform().setLocalPosition(local);
  placedParent_ = parentRect();
  placedReference_ = reference;
}

Vec2 RectTransform::anchoredPosition() const {
  refreshPlacement();
  const Vec3 local = transform().localPosition();
  return Vec2(local.x, local.y) - placedReference_;
}

void RectTransform::setAnchoredPosition(Vec2 position) { placeAt(position); }

void RectTransform::setAnchorMin(Vec2 anchor) { setAnchors(anchor, anchorMax_); }
void RectTransform::setAnchorMax(Vec2 anchor) { setAnchors(anchorMin_, anchor); }

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  const Vec2 kept = anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  // The object moves with its reference: both anchors going from 0 to 1 in a parent 800 wide shift
  // it by 800.
  placeAt(kept);
}

void RectTransform::setPivot(Vec2 pivot) {
  const Vec2 kept = anchoredPosition();
  pivot_ = pivot;
  placeAt(kept);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* parent = parentRect();
  const Vec2 parentSize = parent ? parent->rect().size() : Vec2(0, 0);
  const int i = axis == Axis::Horizontal ? 0 : 1;
  // Solves the size formula of rect() for the delta: 300 wide with anchors 0 to 1 in a parent of
  // 800 needs -500.
  sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  refreshPlacement();
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0})};
}

// Takes world x and y as screen pixels. Rotation or negative scale can make any corner the lowest,
// so all four are compared, and a rotated rectangle yields its bounding box.
Rect RectTransform::screenRect() const {
  const auto corners = worldCorners();
  Vec2 min(corners[0]), max(corners[0]);
  for (const Vec3& c : corners) {
    min = glm::min(min, Vec2(c));
    max = glm::max(max, Vec2(c));
  }
  return Rect::MinMax(min, max);
}

}  // namespace engine
