/*
 * Copies what the renderer needs from the World into a FrameDrawList, so that drawing works from
 * plain records. Frame-wide settings and the light come first, then meshes and particles are
 * gathered once into the first camera's pass and copied to the others. Only after that does each
 * pass get its own depths and sorting. Materials point at texture records owned by this builder,
 * so a frame must be drawn before the same builder runs build() again.
 */
#include "engine/render/gl/SceneDrawListBuilder.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LiveComponents.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

ShadowMode shadowModeOf(LightShadows shadows) {
  switch (shadows) {
    case LightShadows::Hard:
      return ShadowMode::Hard;
    case LightShadows::Soft:
      return ShadowMode::Soft;
    case LightShadows::None:
      break;
  }
  return ShadowMode::None;
}

FogMode fogModeOf(RenderSettings::FogMode mode) {
  switch (mode) {
    case RenderSettings::FogMode::Linear:
      return FogMode::Linear;
    case RenderSettings::FogMode::Exponential:
      return FogMode::Exponential;
    case RenderSettings::FogMode::ExponentialSquared:
      break;
  }
  return FogMode::ExponentialSquared;
}

// An address can be reused after its object dies, so the sources also carry an owner, which lets
// the cache tell the new object from the old one.
uint64_t keyOf(const void* object) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)); }

MeshSource meshSourceOf(const std::shared_ptr<Mesh>& mesh) {
  MeshSource s;
  s.key = keyOf(mesh.get());
  s.revision = mesh->revision();
  s.owner = mesh;
  s.positions = mesh->vertices();
  s.normals = mesh->normals();
  s.uvs = mesh->uvs();
  s.indices = mesh->triangles();
  return s;
}

}  // namespace

const TextureSource* SceneDrawListBuilder::textureOf(const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  // One lookup both finds a known texture and reserves the slot for a new one, so materials that
  // share a texture share one record.
  auto [it, added] = textureIndex_.emplace(texture.get(), nullptr);
  if (!added) return it->second;
  // Grows only when this frame needs more records than any before it; otherwise an old record is
  // overwritten field by field.
  if (texturesUsed_ == textures_.size()) textures_.emplace_back();
  TextureSource& s = textures_[texturesUsed_++];
  s.key = keyOf(texture.get());
  s.revision = texture->revision();
  s.owner = texture;
  s.width = texture->width();
  s.height = texture->height();
  s.rgba = texture->pixels();
  it->second = &s;
  return &s;
}

void SceneDrawListBuilder::build(World& world, FrameDrawList& frame) {
  // Records from the previous build become free for reuse here, which ends the validity of the
  // pointers handed out then.
  texturesUsed_ = 0;
  textureIndex_.clear();

  const RenderSettings& settings = RenderSettings::of(world);
  frame.ambient = Vec3(settings.ambientLight) * settings.ambientIntensity;
  frame.fog.enabled = settings.fog;
  frame.fog.mode = fogModeOf(settings.fogMode);
  frame.fog.color = Vec3(settings.fogColor);
  frame.fog.density = settings.fogDensity;
  frame.fog.start = settings.fogStartDistance;
  frame.fog.end = settings.fogEndDistance;
  frame.sky.enabled = settings.sky;
  frame.sky.zenith = Vec3(settings.skyZenithColor);
  frame.sky.horizon = Vec3(settings.skyHorizonColor);
  frame.sky.ground = Vec3(settings.skyGroundColor);

  const QualityLevel& quality = QualitySettings::of(world).current(world);
  // Starting from defaults keeps last frame's light from lingering when no directional light is
  // left.
  frame.light = LightParams{};
  for (const Light* light : Light::allLights(world)) {
    if (light->type != LightType::Directional) continue;
    frame.light.enabled = true;
    frame.light.direction = light->direction();
    frame.light.color = Vec3(light->color);
    frame.light.intensity = light->intensity;
    // A quality level with shadow distance 0 turns shadows off whatever the light asks for.
    frame.light.shadows = quality.shadowDistance > 0 ? shadowModeOf(quality.limit(light->shadows)) : ShadowMode::None;
    frame.light.shadowStrength = light->shadowStrength;
    frame.light.shadowDistance = quality.shadowDistance;
    frame.light.shadowMapSize = quality.shadowMapSize;
    break;
  }

  const auto cameras = Camera::allCameras(world);
  // The settings and light are already filled in by now; without a camera the frame simply gains
  // no passes.
  if (cameras.empty()) return;

  // What every camera sees, gathered once into the first camera's lists.
  const size_t first = frame.cameras.size();
  // This reference serves the gathering only. Once more cameras are added, passes are looked up by
  // index again.
  CameraPass& gathered = frame.addCamera();
  uint32_t order = 0;
  for (MeshRenderer* renderer : LiveComponents<MeshRenderer>::of(world)) {
    const MeshFilter* filter = renderer->gameObject().GetComponent<MeshFilter>();
    // With nullptr as one branch, the conditional yields a temporary shared_ptr, which the const
    // reference keeps alive for this iteration.
    const std::shared_ptr<Material>& material =
        renderer->sharedMaterials.empty() ? nullptr : renderer->sharedMaterials.front();
    if (!filter || !filter->sharedMesh || !material || !filter->sharedMesh->isValid()) continue;
    // Only the material colour's alpha decides: 0.99 is blended, while a texture with clear pixels
    // under alpha 1 still goes to the opaque list, which is drawn without blending.
    const bool transparent = material->color().w < 1.0f;
    MeshDraw& draw = (transparent ? gathered.transparent : gathered.opaque).emplace_back();
    draw.mesh = meshSourceOf(filter->sharedMesh);
    draw.model = renderer->transform().localToWorldMatrix();
    // Counts across both lists, and only renderers that passed the checks above use up a number.
    draw.order = order++;
    draw.castShadows = renderer->castShadows;
    draw.receiveShadows = renderer->receiveShadows;
    MaterialParams& m = draw.material;
    m.color = material->color();
    m.texture = textureOf(material->mainTexture());
    m.emission = material->IsKeywordEnabled(Material::kEmissionKeyword);
    if (m.emission) {
      m.emissionColor = Vec3(material->GetColor(Material::kEmissionColor));
      m.emissionTexture = textureOf(material->GetTexture(Material::kEmissionMap));
    }
    m.transparent = transparent;
  }
  for (const ParticleSystem* system : LiveComponents<ParticleSystem>::of(world)) {
    if (system->particles().empty()) continue;
    ParticleBatch& batch = gathered.particles.emplace_back();
    batch.particles.reserve(system->particles().size());
    batch.additive = system->renderer.additive;
    const auto& particles = system->particles();
    for (size_t i = 0; i < particles.size(); ++i) {
      // The quality level thins by index, so it can reject every particle of a system; the batch
      // is then removed again below.
      if (!quality.drawsParticle(i)) continue;
      const Particle& p = particles[i];
      batch.particles.push_back({p.position, p.size, 0, p.color, system->streak(p)});
    }
    if (batch.particles.empty()) gathered.particles.pop_back();
  }

  for (size_t c = 0; c < cameras.size(); ++c) {
    // The first camera keeps the gathered lists themselves. The others need copies because view
    // depth and draw order differ from camera to camera.
    if (c > 0) {
      CameraPass& copy = frame.addCamera();
      const CameraPass& source = frame.cameras[first];
      copy.opaque.assign(source.opaque.begin(), source.opaque.end());
      copy.transparent.assign(source.transparent.begin(), source.transparent.end());
      copy.particles.assign(source.particles.begin(), source.particles.end());
    }
    CameraPass& pass = frame.cameras[first + c];
    const CameraProjection p = cameras[c]->projection();
    pass.position = p.position;
    pass.forward = math::Rotate(p.rotation, math::kForward);
    pass.viewport = clip::viewportPixels(p.rect, frame.width, frame.height);
    // Taken from the viewport in pixels, not the whole frame: a 960 by 1080 half of a 1920 by 1080
    // window gives about 0.89. An empty viewport falls back to 1 and avoids dividing by zero.
    const float aspect = pass.viewport.height > 0 && pass.viewport.width > 0
                             ? static_cast<float>(pass.viewport.width) / static_cast<float>(pass.viewport.height)
                             : 1.0f;
    pass.view = clip::view(p.position, p.rotation);
    pass.projection = clip::perspective(p.safeFieldOfView(), aspect, p.safeNear(),
                                        quality.farClip(p.safeNear(), p.safeFar()));
    pass.depth = cameras[c]->depth;
    pass.clear = ClearMode::Color;
    pass.clearColor = clearColor;
  }
  // Sorted after all copies are made: the first pass's order is the gathering
  // order until then.
  for (size_t c = first; c < frame.cameras.size(); ++c) {
    CameraPass& pass = frame.cameras[c];
    for (auto* list : {&pass.opaque, &pass.transparent}) {
      // Distance along the view direction to the model's origin, not to its nearest point. For a
      // camera at the origin looking along +z, a mesh at (3, 0, 10) gets depth 10.
      for (MeshDraw& d : *list) d.viewDepth = math::Dot(Vec3(d.model[3]) - pass.position, pass.forward);
    }
    sortForDrawing(pass);
  }
}

}  // namespace engine
