/*
 * Draws canvas batches through one shader and a streamed vertex buffer. The two public methods
 * choose the depth state and matrix, then hand over to drawBatches, which expands quads, selects
 * textures and sets scissoring. Depth writes are off while drawing and back on afterwards. The
 * texture cache is held by reference and must outlive the pass.
 */
#include "engine/render/gl/UiPass.h"

#include <cmath>
#include <cstddef>

#include "engine/render/gl/Shaders.h"

namespace engine {

UiPass::UiPass(const FontAtlas& font, GlTextureCache& textures)
    : textures_(textures),
      fontTexture_(font.width(), font.height(), font.pixels()),
      program_(shaders::kUiVertex, shaders::kUiFragment, "ui"),
      stream_(sizeof(Vertex), {{0, 2, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, uv)},
                               {2, 4, offsetof(Vertex, color)}}) {
  program_.use();
  // Fixes the sampler to unit 0, which is why textures below are bound there.
  program_.set("uTexture", 0);
}

void UiPass::drawOverlay(const UiDrawList& list, int width, int height, RenderStats& stats) {
  if (list.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  drawBatches(list, clip::pixels(static_cast<float>(width), static_cast<float>(height)) * list.transform, true, stats);
  glDepthMask(GL_TRUE);
}

void UiPass::drawInWorld(const UiDrawList& list, const CameraPass& pass, RenderStats& stats) {
  if (list.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  drawBatches(list, pass.projection * pass.view * list.transform, false, stats);
  glDepthMask(GL_TRUE);
}

void UiPass::drawBatches(const UiDrawList& list, const Mat4& transform, bool scissor, RenderStats& stats) {
  program_.use();
  program_.set("uTransform", transform);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Quads stay visible when a canvas is seen from behind or its transform mirrors it.
  glDisable(GL_CULL_FACE);
  const std::vector<UiQuad>& quads = list.quads();
  for (const UiBatch& batch : list.batches()) {
    vertices_.clear();
    for (size_t q = batch.first; q < batch.first + batch.count; ++q) {
      const UiQuad& quad = quads[q];
      // Four corners become two triangles sharing the diagonal from 0 to 2.
      for (int corner : {0, 1, 2, 0, 2, 3}) vertices_.push_back({quad.corners[corner], quad.uvs[corner], quad.color});
    }
    // Zero also covers an image batch without a texture, which is then drawn in plain vertex
    // colour.
    int kind = 0;
    if (batch.kind == UiTextureKind::Font) {
      kind = 1;
      fontTexture_.bind(0);
    } else if (batch.kind == UiTextureKind::Image && batch.texture) {
      kind = 2;
      textures_.get(*batch.texture).bind(0);
    }
    program_.set("uKind", kind);
    if (scissor && batch.clip.enabled) {
      // Scissoring works in pixels, so the clip goes through the canvas transform first: at scale
      // 2, 10 to 60 becomes 20 to 120, a width of 100. Taking the smaller corner and absolute size
      // handles flipped axes.
      const Vec4 lo = list.transform * Vec4(batch.clip.min, 0, 1);
      const Vec4 hi = list.transform * Vec4(batch.clip.max, 0, 1);
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(std::min(lo.x, hi.x))), static_cast<GLint>(std::floor(std::min(lo.y, hi.y))),
                static_cast<GLsizei>(std::ceil(std::fabs(hi.x - lo.x))), static_cast<GLsizei>(std::ceil(std::fabs(hi.y - lo.y))));
    } else {
      // An earlier batch may have left its scissor on.
      glDisable(GL_SCISSOR_TEST);
    }
    stream_.draw(vertices_.data(), vertices_.size());
    ++stats.drawCalls;
    stats.triangles += batch.count * 2;
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
