#pragma once
// Draws a FrameDrawList into the current GL 3.3 core context's default
// framebuffer: per camera (ascending depth) the shadow map, opaque meshes,
// the sky where they left the far plane, transparent meshes,
// particles and world-space canvases; then the overlay canvases.
//
// Construct it with the context current; it and everything it made must die
// before the context does. Throws GlError (shaders, framebuffers) or
// FontError (the font file) from the constructor.

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlRendererSettings.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/ParticlePass.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/SkyPass.h"
#include "engine/render/gl/UiPass.h"

namespace engine {

class GlRenderer {
 public:
  explicit GlRenderer(const GlRendererSettings& settings = {});

  void render(const FrameDrawList& frame);

  // The GL texture holding an image, uploaded or refreshed as needed (for
  // drawing it from outside the renderer, e.g. the debug GUI).
  GLuint textureName(const TextureSource& source) { return textures_.get(source).name(); }
  // The font text is laid out and drawn with.
  const FontAtlas& font() const { return font_; }
  const RenderStats& lastFrame() const { return stats_; }

 private:
  GlRendererSettings settings_;
  FontAtlas font_;
  GlTextureCache textures_;
  SkyPass sky_;
  MeshPass meshes_;
  ParticlePass particles_;
  UiPass ui_;
  RenderStats stats_;
};

}  // namespace engine
