#pragma once
// Stacks the active children of its object from the top down, in sibling
// order, each keeping its own height; children are anchored to the top-left
// corner. Optionally stretches every child to the inner width and sets the
// object's own height to fit the stack (what a scroll view's content wants).

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class RectTransform;

struct LayoutPadding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

class VerticalLayoutGroup : public Behaviour, public ILayoutElement {
 public:
  explicit VerticalLayoutGroup(GameObject& owner);

  LayoutPadding padding() const { return padding_; }
  void setPadding(LayoutPadding padding) { padding_ = padding; }
  float spacing() const { return spacing_; }
  void setSpacing(float spacing) { spacing_ = spacing; }
  bool controlChildWidth() const { return controlChildWidth_; }
  void setControlChildWidth(bool on) { controlChildWidth_ = on; }
  bool fitHeight() const { return fitHeight_; }
  void setFitHeight(bool on) { fitHeight_ = on; }

  void LayoutChildren() override;

 private:
  Handle<RectTransform> rectTransform_;
  LayoutPadding padding_;
  float spacing_ = 0;
  bool controlChildWidth_ = true;
  bool fitHeight_ = true;
};

}  // namespace engine
