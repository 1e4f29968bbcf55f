/*
 * Draws meshes with two programs: a depth-only one for the light's map and a lit one for the
 * camera's view. For each pass the calls must run renderShadows(), drawOpaque(),
 * drawTransparent(), because each leaves state for the next: the shadow flag and map, then the
 * frame's uniforms and the shadow strength. Vertex data and textures come from caches that upload
 * on first use or after a change.
 */
#include "engine/render/gl/MeshPass.h"

#include <algorithm>

#include "engine/render/gl/Shaders.h"

namespace engine {

namespace {

// The constructor stores these units in the samplers once; uniform values stay with their program,
// so drawing only has to bind to the same units.
constexpr GLuint kAlbedoUnit = 0;
constexpr GLuint kEmissionUnit = 1;
constexpr GLuint kShadowUnit = 2;

// Numbers the modes as the mesh fragment shader tests them; -1 skips its fog block, which runs
// from 0 up.
int fogModeIndex(const FogParams& fog) {
  if (!fog.enabled) return -1;
  switch (fog.mode) {
    case FogMode::Linear:
      return 0;
    case FogMode::Exponential:
      return 1;
    case FogMode::ExponentialSquared:
      return 2;
  }
  return -1;
}

}  // namespace

MeshPass::MeshPass(GlTextureCache& textures)
    : textures_(textures),
      lit_(shaders::kMeshVertex, shaders::kMeshFragment, "mesh"),
      shadow_(shaders::kShadowVertex, shaders::kShadowFragment, "shadow") {
  lit_.use();
  lit_.set("uAlbedo", static_cast<int>(kAlbedoUnit));
  lit_.set("uEmissionMap", static_cast<int>(kEmissionUnit));
  lit_.set("uShadowMap", static_cast<int>(kShadowUnit));
}

Mat4 MeshPass::renderShadows(const CameraPass& pass, const LightParams& light, RenderStats& stats) {
  // Kept for drawOpaque(), where a false value selects shadow mode 0 whatever an older map still
  // holds.
  shadowsThisPass_ = light.enabled && light.shadows != ShadowMode::None && light.shadowStrength > 0;
  if (!shadowsThisPass_) return Mat4(1.0f);
  const int size = std::clamp(light.shadowMapSize, 64, 8192);
  // The map is remade only when the clamped size changes: a request for 16 gives 64, and asking
  // for 16 again reuses it.
  if (!shadowMap_ || shadowMap_->size() != size) shadowMap_ = std::make_unique<ShadowMap>(size);
  // A shadow distance of 50 gives radius 25 around a point 25 units ahead of the camera, so the
  // range starts at the camera and ends 50 units out. Distances below 1 count as 1.
  const float radius = std::max(light.shadowDistance, 1.0f) * 0.5f;
  const Mat4 lightSpace =
      clip::directionalShadow(light.direction, pass.position + pass.forward * radius, radius, shadowMap_->size());

  shadowMap_->beginWrite();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces do not
  // shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  shadow_.use();
  // Transparent casters write depth like opaque ones, so their shadows are equally dark whatever
  // their alpha.
  for (const auto* list : {&pass.opaque, &pass.transparent}) {
    for (const MeshDraw& d : *list) {
      if (!d.castShadows) continue;
      shadow_.set("uLightModel", lightSpace * d.model);
      const GlMesh& mesh = meshes_.get(d.mesh);
      mesh.draw();
      ++stats.drawCalls;
      ++stats.shadowCasters;
      stats.triangles += mesh.indexCount() / 3;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return lightSpace;
}

void MeshPass::draw(const CameraPass& pass, const FrameDrawList& frame, const Mat4& lightSpace, RenderStats& stats) {
  drawOpaque(pass, frame, lightSpace, stats);
  drawTransparent(pass, stats);
}

void MeshPass::drawOpaque(const CameraPass& pass, const FrameDrawList& frame, const Mat4& lightSpace,
                          RenderStats& stats) {
  lit_.use();
  lit_.set("uViewProjection", pass.projection * pass.view);
  lit_.set("uLightSpace", lightSpace);
  lit_.set("uCameraPosition", pass.position);
  lit_.set("uAmbient", frame.ambient);
  lit_.set("uLightEnabled", frame.light.enabled ? 1 : 0);
  lit_.set("uLightDirection", math::Normalized(frame.light.direction));
  lit_.set("uLightColor", frame.light.color * frame.light.intensity);
  const int shadowMode = !shadowsThisPass_ ? 0 : frame.light.shadows == ShadowMode::Hard ? 1 : 2;
  lit_.set("uShadowMode", shadowMode);
  // Held back for drawMesh(), which sends it or zero depending on whether the mesh receives
  // shadows.
  shadowStrength_ = math::Clamp01(frame.light.shadowStrength);
  if (shadowMap_) {
    lit_.set("uShadowTexel", 1.0f / static_cast<float>(shadowMap_->size()));
    shadowMap_->bind(kShadowUnit);
  }
  lit_.set("uShadowBias", 0.0015f);
  lit_.set("uFogMode", fogModeIndex(frame.fog));
  lit_.set("uFogColor", frame.fog.color);
  lit_.set("uFogParams", Vec3(frame.fog.density, frame.fog.start, frame.fog.end));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Back faces are culled for the camera; the light's map keeps both sides
  // so thin geometry still casts.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(clip::kFrontFacesClockwise ? GL_CW : GL_CCW);
  for (const MeshDraw& d : pass.opaque) drawMesh(d, stats);
  glDisable(GL_CULL_FACE);
}

void MeshPass::drawTransparent(const CameraPass& pass, RenderStats& stats) {
  if (pass.transparent.empty()) return;
  // Camera, light and fog uniforms are still those that drawOpaque() stored in this program for
  // the same pass.
  lit_.use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(clip::kFrontFacesClockwise ? GL_CW : GL_CCW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces test depth without writing it, so one does not hide another drawn after it.
  // The mask goes back on below because later depth clears depend on it.
  glDepthMask(GL_FALSE);
  for (const MeshDraw& d : pass.transparent) drawMesh(d, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void MeshPass::drawMesh(const MeshDraw& d, RenderStats& stats) {
  const MaterialParams& m = d.material;
  lit_.set("uModel", d.model);
  // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
  // halves a normal's x instead of doubling it. The length may change, so the fragment shader
  // normalises.
  lit_.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
  lit_.set("uUvTransform", Vec4(m.textureScale, m.textureOffset));
  lit_.set("uColor", m.color);
  lit_.set("uUnlit", m.unlit ? 1 : 0);
  lit_.set("uHasAlbedo", m.texture ? 1 : 0);
  if (m.texture) textures_.get(*m.texture).bind(kAlbedoUnit);
  lit_.set("uEmission", m.emission ? m.emissionColor : Vec3(0.0f));
  const bool emissionMap = m.emission && m.emissionTexture;
  lit_.set("uHasEmissionMap", emissionMap ? 1 : 0);
  if (emissionMap) textures_.get(*m.emissionTexture).bind(kEmissionUnit);
  // Receivers only: a mesh that ignores shadows reads the light unshadowed.
  lit_.set("uShadowStrength", d.receiveShadows ? shadowStrength_ : 0.0f);
  const GlMesh& mesh = meshes_.get(d.mesh);
  mesh.draw();
  ++stats.drawCalls;
  stats.triangles += mesh.indexCount() / 3;
}

}  // namespace engine
