#pragma once
// How the immediate-mode GUI draws a text: size, placement, wrapping, colour.

#include "engine/math/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct GuiStyle {
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  Vec4 textColor{1, 1, 1, 1};
};

// The styles GUI calls use when given none; copy one to make a variant.
struct GuiSkin {
  GuiStyle label{14, TextAnchor::UpperLeft, true, {0.9f, 0.9f, 0.9f, 1}};
  GuiStyle window{14, TextAnchor::UpperCenter, false, {1, 1, 1, 1}};
};

}  // namespace engine
