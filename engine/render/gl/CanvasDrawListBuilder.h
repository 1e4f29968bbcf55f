#pragma once
// Turns what the UI canvases draw (UiDrawCommands, screen pixels, back to
// front) into overlay draw lists: one list per run of equal sorting order,
// images and raw images as textured quads, texts laid out with the font
// atlas (wrapped inside their rectangle), clips as clip rectangles.
// Pure CPU work: no GL.

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TextLayout.h"

namespace engine {

class Texture;
struct UiDrawCommand;

class CanvasDrawListBuilder {
 public:
  explicit CanvasDrawListBuilder(const FontAtlas& font) : font_(font), layout_(font) {}

  // Appends the commands to `frame.overlays`.
  void build(const std::vector<UiDrawCommand>& commands, FrameDrawList& frame);

 private:
  const TextureSource* textureOf(const std::shared_ptr<const Texture>& texture);
  void addText(const UiDrawCommand& command, UiDrawList& list);

  const FontAtlas& font_;
  TextLayout layout_;
  TextLayoutResult glyphs_;
  std::deque<TextureSource> textures_;
  std::unordered_map<const Texture*, const TextureSource*> textureIndex_;
};

}  // namespace engine
