/*
 * Expands each particle batch into camera-facing triangles on the CPU and streams them to the GPU,
 * one draw call per batch that yields vertices. The camera axes are computed once per pass and
 * shared by all its batches. One vertex list is reused, so its memory carries over between batches
 * and frames.
 */
#include "engine/render/gl/ParticlePass.h"

#include <cstddef>

#include "engine/render/gl/Shaders.h"

namespace engine {

ParticlePass::ParticlePass(GlTextureCache& textures)
    : textures_(textures),
      program_(shaders::kParticleVertex, shaders::kParticleFragment, "particle"),
      stream_(sizeof(BillboardVertex), {{0, 3, offsetof(BillboardVertex, position)},
                                        {1, 2, offsetof(BillboardVertex, uv)},
                                        {2, 4, offsetof(BillboardVertex, color)}}) {
  program_.use();
  program_.set("uTexture", 0);
}

void ParticlePass::draw(const CameraPass& pass, RenderStats& stats) {
  if (pass.particles.empty()) return;
  // The camera's world axes are the rows of the view matrix's rotation.
  const Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
  const Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
  program_.use();
  program_.set("uViewProjection", pass.projection * pass.view);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  for (const ParticleBatch& batch : pass.particles) {
    vertices_.clear();
    appendBillboardVertices(batch, right, up, vertices_);
    if (vertices_.empty()) continue;
    // Additive batches keep the full background: with source 0.4, alpha 0.5 and background 0.6,
    // the result is 0.2 + 0.6 = 0.8, against 0.2 + 0.3 = 0.5 for normal blending.
    glBlendFunc(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    program_.set("uHasTexture", batch.texture ? 1 : 0);
    if (batch.texture) textures_.get(*batch.texture).bind(0);
    stream_.draw(vertices_.data(), vertices_.size());
    ++stats.drawCalls;
    stats.triangles += vertices_.size() / 3;
  }
  glDepthMask(GL_TRUE);
}

}  // namespace engine
