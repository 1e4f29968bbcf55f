#pragma once
// A scroll view: a content rectangle dragged inside a viewport (its own
// rectangle unless set), kept within bounds, and cut to the viewport for
// drawing and hit testing. The normalized position runs 0..1 per axis
// (vertical: 0 = scrolled to the bottom, 1 = to the top); onValueChanged is
// raised with it whenever it changes, whether by a drag, by code or because
// the content changed size (reported at the canvas updater's layout pass).
// Content no larger than the viewport rests against the side its pivot
// names, and its normalized position is 0 or 1.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/IClipper.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ILayoutElement,
                   public IClipper {
 public:
  explicit ScrollRect(GameObject& owner);

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_.reset(content); }
  RectTransform& viewport() const;
  void setViewport(RectTransform* viewport) { viewport_.reset(viewport); }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }

  Vec2 normalizedPosition() const;
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float value) { setNormalizedPosition(1, value); }
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float value) { setNormalizedPosition(0, value); }
  UiEvent<Vec2>& onValueChanged() { return onValueChanged_; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LayoutSettled() override;
  Rect ClipRect() const override;

 private:
  // Content bounds in the viewport's space, grown to the viewport's size
  // (around the content's pivot) when smaller.
  Rect contentBounds() const;
  // The move that brings the content back within bounds.
  Vec2 boundsOffset(Vec2 contentMove) const;
  void setNormalizedPosition(int axis, float value);
  void moveContent(Vec2 delta);

  Handle<RectTransform> ownRect_;
  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  bool reported_ = false;
  Vec2 lastReported_{0, 0};
  UiEvent<Vec2> onValueChanged_;
};

}  // namespace engine
