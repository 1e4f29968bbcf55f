#pragma once
// The 2D layout of a UI object, added next to its Transform: anchors in the
// parent's rectangle, a pivot, an anchored position and a size delta. It
// drives the Transform's local x/y; on an overlay canvas the world position
// is in screen pixels (bottom-left origin).
//
//  - The anchors (0..1 of the parent's rectangle) span the region the
//    rectangle stretches with; equal anchors make a point.
//  - anchoredPosition: the pivot's offset from the anchor reference point
//    (the anchors' point at the pivot's fraction).
//  - size = parent size * (anchorMax - anchorMin) + sizeDelta, so for
//    point anchors sizeDelta is the size.
//
// Changing anchors, pivot or the parent's size keeps the anchored position.
// Writing the Transform's position directly moves the anchored position with
// it. Reparenting (or a parent gaining a rect transform) keeps the
// Transform's placement. A parent resize reaches a
// child's Transform when the child is next read through its RectTransform
// or at the canvas updater's layout pass, whichever comes first.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Transform;
class World;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  explicit RectTransform(GameObject& owner);
  // The object's rect transform, added if it has none.
  static RectTransform& Require(GameObject& object);
  // A new object with a rect transform, under `parent` when given.
  static RectTransform& Create(World& world, std::string name, Transform* parent = nullptr);

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 anchor);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 anchor);
  void setAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot);
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 position);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

  // The rectangle in the object's own space: its minimum corner relative to
  // the pivot, and its size.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Sets the size along one axis whatever the anchors (adjusts sizeDelta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSizeWithCurrentAnchors(Vec2 size);

  // World corners counter-clockwise from the bottom-left: BL, BR, TR, TL.
  std::array<Vec3, 4> worldCorners() const;
  // Bounding rectangle of the world corners: screen pixels on an overlay canvas.
  Rect screenRect() const;

  // The parent's rect transform, if the parent has one.
  RectTransform* parentRect() const;
  // Brings the Transform (and those of its rect parents) up to date with
  // the parents' rectangles.
  void refreshPlacement() const;

 private:
  Vec2 anchorReference() const;
  void placeAt(Vec2 anchoredPosition) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // The parent rect and anchor reference the Transform's local x/y was last placed against.
  mutable const RectTransform* placedParent_ = nullptr;
  mutable Vec2 placedReference_{0, 0};
};

}  // namespace engine
