#pragma once
// Base of every visible UI element: a colour, whether pointer raycasts may
// hit it, and the draw records it contributes. Requires a RectTransform
// (added if missing).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  explicit Graphic(GameObject& owner);

  Vec4 color() const { return color_; }
  void setColor(Vec4 color) { color_ = color; }
  // Whether the event system may hit this graphic (true by default).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform& rectTransform() const;
  // The nearest canvas at or above this object, or null.
  Canvas* canvas() const;

  // Whether a screen point hits this graphic (inside its rectangle by default).
  virtual bool Raycast(Vec2 screenPoint) const;
  // Appends what this graphic draws, with the corners and colour filled in
  // by the caller's `base`.
  virtual void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const = 0;

 private:
  Handle<RectTransform> rectTransform_;
  Vec4 color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace engine
