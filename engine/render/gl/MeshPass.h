#pragma once
// Draws a camera's meshes: the shadow casters into the light's map first,
// then opaque meshes and transparent ones with the light, shadows, fog,
// textures and emission.

#include <memory>

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResourceCache.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/ShadowMap.h"

namespace engine {

class MeshPass {
 public:
  explicit MeshPass(GlTextureCache& textures);

  // Renders the light's map for this camera when the light casts shadows;
  // restores the default framebuffer. Returns the light-space matrix.
  Mat4 renderShadows(const CameraPass& pass, const LightParams& light, RenderStats& stats);
  // Draws the pass's meshes into the bound framebuffer and viewport.
  void draw(const CameraPass& pass, const FrameDrawList& frame, const Mat4& lightSpace, RenderStats& stats);
  // draw() in two halves, for what goes between them (the sky): the opaque
  // meshes (setting the pass's uniforms), then the transparent ones over them.
  void drawOpaque(const CameraPass& pass, const FrameDrawList& frame, const Mat4& lightSpace, RenderStats& stats);
  void drawTransparent(const CameraPass& pass, RenderStats& stats);
  void endFrame(uint64_t keepUnusedFrames) { meshes_.endFrame(keepUnusedFrames); }

 private:
  void drawMesh(const MeshDraw& draw, RenderStats& stats);

  GlTextureCache& textures_;
  GlResourceCache<GlMesh, MeshSource> meshes_;
  GlProgram lit_;
  GlProgram shadow_;
  std::unique_ptr<ShadowMap> shadowMap_;  // made at the light's size on first use
  bool shadowsThisPass_ = false;
  float shadowStrength_ = 1;
};

}  // namespace engine
