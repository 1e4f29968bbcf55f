#pragma once
// Cuts the drawing and hit testing of everything below its object to the
// object's own rectangle (a map picture larger than its window, say). The
// object's own graphic, if any, is not cut: it frames the window.

#include "engine/core/Behaviour.h"
#include "engine/ui/IClipper.h"

namespace engine {

class RectMask : public Behaviour, public IClipper {
 public:
  explicit RectMask(GameObject& owner) : Behaviour(owner) {}

  Rect ClipRect() const override;
};

}  // namespace engine
