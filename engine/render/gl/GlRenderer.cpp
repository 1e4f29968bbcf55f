/*
 * Turns one FrameDrawList into GL calls, camera by camera, by running the passes in a fixed order
 * over shared GL state. The light-space matrix that renderShadows() returns goes into
 * drawOpaque(), so the shadow step comes first for each camera. The passes add their counts to the
 * one stats_, and the mesh and texture caches age by one step at the end of render().
 */
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {
FontAtlasSettings fontSettings(const GlRendererSettings& s) {
  FontAtlasSettings f;
  f.pixelHeight = s.fontPixelHeight;
  return f;
}
}  // namespace

GlRenderer::GlRenderer(const GlRendererSettings& settings)
    : settings_(settings),
      font_(FontAtlas::fromFile(settings.fontPath, fontSettings(settings))),
      meshes_(textures_),
      particles_(textures_),
      ui_(font_, textures_) {}

void GlRenderer::render(const FrameDrawList& frame) {
  stats_ = {};
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frame.width, frame.height);
  // What no camera's viewport covers stays black.
  glClearColor(0, 0, 0, 1);
  // glClear leaves depth untouched while the depth mask is off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraPass& pass : frame.cameras) {
    const Mat4 lightSpace = meshes_.renderShadows(pass, frame.light, stats_);
    const clip::PixelRect& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    // glClear ignores the viewport but obeys the scissor box, which keeps this camera's clear off
    // the pixels around its viewport.
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    if (pass.clear == ClearMode::Color) {
      glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, pass.clearColor.w);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == ClearMode::DepthOnly) {
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    meshes_.drawOpaque(pass, frame, lightSpace, stats_);
    // The sky fills only what the opaque meshes left at the far plane.
    if (pass.clear == ClearMode::Color) sky_.draw(pass, frame.sky, frame.light, stats_);
    meshes_.drawTransparent(pass, stats_);
    particles_.draw(pass, stats_);
    for (const UiDrawList& canvas : pass.worldCanvases) ui_.drawInWorld(canvas, pass, stats_);
  }
  glViewport(0, 0, frame.width, frame.height);
  for (const UiDrawList& overlay : frame.overlays) ui_.drawOverlay(overlay, frame.width, frame.height, stats_);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // With keepUnusedFrames at 300, a copy last used in frame 10 survives frame 310 and goes at the
  // end of frame 311.
  meshes_.endFrame(settings_.keepUnusedFrames);
  textures_.endFrame(settings_.keepUnusedFrames);
}

}  // namespace engine
