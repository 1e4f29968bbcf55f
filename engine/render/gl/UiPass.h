#pragma once
// Draws canvases: overlays in pixel space on top of everything, and
// world-space canvases (name plates) inside a camera's view, tested against
// the scene's depth. Clips become scissor rectangles on overlays.

#include <vector>

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/UiDrawList.h"

namespace engine {

class UiPass {
 public:
  UiPass(const FontAtlas& font, GlTextureCache& textures);

  void drawOverlay(const UiDrawList& list, int width, int height, RenderStats& stats);
  void drawInWorld(const UiDrawList& list, const CameraPass& pass, RenderStats& stats);

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
  };
  void drawBatches(const UiDrawList& list, const Mat4& transform, bool scissor, RenderStats& stats);

  GlTextureCache& textures_;
  GlTexture fontTexture_;
  GlProgram program_;
  GlStreamBuffer stream_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
