#pragma once
// A component the canvas updater calls in its layout pass.

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // First pass, parents before children: size and place child rectangles.
  virtual void LayoutChildren() {}
  // Second pass, once every rectangle has its place.
  virtual void LayoutSettled() {}
};

}  // namespace engine
