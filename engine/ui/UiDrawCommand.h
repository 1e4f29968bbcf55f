#pragma once
// One thing a canvas draws, as plain data for a renderer: a quad in screen
// pixels with a colour and an image, or a text in a rectangle. Produced
// back to front by CanvasUpdater::CollectDrawCommands.

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Texture.h"

namespace engine {

enum class UiDrawKind {
  Image,     // `sprite` (a plain colour quad without one)
  RawImage,  // `texture` with `uvRect`
  Text,      // `text` laid out in the quad
};

struct UiDrawCommand {
  UiDrawKind kind = UiDrawKind::Image;
  // Screen pixels, counter-clockwise from the bottom-left: BL, BR, TR, TL.
  std::array<Vec2, 4> corners{};
  Vec4 color{1, 1, 1, 1};
  SpriteRef sprite;
  TextureRef texture;
  Rect uvRect{0, 0, 1, 1};
  std::string text;  // shown as is: markup is never interpreted
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Drawing is cut to this screen rectangle when `clipped`.
  bool clipped = false;
  Rect clip;
  int sortingOrder = 0;   // of the canvas
  int64_t sourceId = 0;   // instance id of the graphic that made it
};

}  // namespace engine
