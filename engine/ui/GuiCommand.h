#pragma once
// One thing the immediate-mode GUI drew this frame, as plain data: the
// record tests assert on and a renderer draws. Rectangles are GUI
// coordinates: screen pixels from the top-left corner, y down.

#include <string>

#include "engine/math/Math.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

enum class GuiCommandType { Window, Label, Texture };

struct GuiCommand {
  GuiCommandType type = GuiCommandType::Label;
  Rect rect;             // on the screen, window offset applied
  int windowId = -1;     // the window it was drawn in (its own id for a Window), or -1
  bool clipped = false;  // contents of a window are cut to the window's rect
  Rect clip;
  std::string text;      // a label's text or a window's title
  GuiStyle style;
  Vec4 color{1, 1, 1, 1};  // the GUI colour at the call (for labels times the style's text colour)
  TextureRef texture;
};

}  // namespace engine
