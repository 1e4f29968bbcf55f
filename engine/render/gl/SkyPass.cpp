#include "engine/render/gl/SkyPass.h"

#include "engine/render/gl/Shaders.h"

namespace engine {

SkyPass::SkyPass() : program_(shaders::kSkyVertex, shaders::kSkyFragment, "sky") {}

void SkyPass::draw(const CameraPass& pass, const SkyParams& sky, const LightParams& sun, RenderStats& stats) {
  if (!sky.enabled) return;
  // Directions only: the view's rotation without its translation.
  Mat4 rotation = pass.view;
  rotation[3] = Vec4(0, 0, 0, 1);
  program_.use();
  program_.set("uInverseViewRotationProjection", glm::inverse(pass.projection * rotation));
  program_.set("uZenith", sky.zenith);
  program_.set("uHorizon", sky.horizon);
  program_.set("uGround", sky.ground);
  program_.set("uSunEnabled", sun.enabled ? 1 : 0);
  program_.set("uToSun", -math::Normalized(sun.direction));
  program_.set("uSunColor", sun.color * sun.intensity);
  // At the far plane (depth 1), drawn where the depth buffer still holds
  // its cleared 1: behind everything, and only where nothing is.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_.name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
  ++stats.triangles;
}

}  // namespace engine
