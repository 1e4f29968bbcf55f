#pragma once
// A component whose object cuts the drawing and hit testing of everything
// below it to a screen rectangle.

#include "engine/ui/Rect.h"

namespace engine {

class IClipper {
 public:
  virtual ~IClipper() = default;
  // The screen rectangle descendants are cut to.
  virtual Rect ClipRect() const = 0;
};

}  // namespace engine
