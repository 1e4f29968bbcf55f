#pragma once
// Turns the World's WorldText labels into world-space canvases of every
// camera pass already in a frame: each label laid out with the font atlas,
// centred on its object, turned with it and scaled so it is never smaller
// on screen than its minimum pixel height. A label behind a camera (or in
// its plane) is left out of that camera's pass. Pure CPU work: no GL.

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TextLayout.h"

namespace engine {

class World;

class WorldTextDrawListBuilder {
 public:
  explicit WorldTextDrawListBuilder(const FontAtlas& font) : font_(font), layout_(font) {}

  // Appends to the `worldCanvases` of each pass in `frame.cameras`.
  void build(World& world, FrameDrawList& frame);

 private:
  const FontAtlas& font_;
  TextLayout layout_;
  TextLayoutResult glyphs_;
};

}  // namespace engine
