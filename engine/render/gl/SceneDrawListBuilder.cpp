/*
 * Turns the world's settings, lights, meshes and particles into per-camera lists for one frame.
 * Frame-wide values are filled first, then meshes and particles are gathered once, and finally
 * each camera gets its own lists, with depths and order worked out for its viewpoint. Materials
 * point at texture records held by the builder, and draws using the same texture share one record.
 * A new build discards those records, so a draw list from an earlier build must not be used after
 * the next one starts.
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

// None leaves the switch and shares the final return, which also catches a value outside the
// enumerators.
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

// The object's address serves as its identity, so a key tells objects apart only while they are
// alive; the revision stored beside it tracks changes to the content.
uint64_t keyOf(const void* object) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)); }

// Dereferences the mesh without a check, so callers must pass a non-null pointer.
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
  // One lookup both finds and reserves the entry: a texture already seen returns its existing
  // record, while a new one gets a null placeholder that is replaced once the record is filled.
  auto [it, added] = textureIndex_.emplace(texture.get(), nullptr);
  if (!added) return it->second;
  TextureSource& s = textures_.emplace_back();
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
  // Records and index are cleared together, because the index holds pointers into the deque.
  textures_.clear();
  textureIndex_.clear();

  const RenderSettings& settings = RenderSettings::of(world);
  frame.ambient = Vec3(settings.ambientLight) * settings.ambientIntensity;
  frame.fog.enabled = settings.fog;
  frame.fog.mode = fogModeOf(settings.fogMode);
  frame.fog.color = Vec3(settings.fogColor);
  frame.fog.density = settings.fogDensity;
  frame.fog.start = settings.fogStartDistance;
  frame.fog.end = settings.fogEndDistance;

  // Starts from defaults so that a frame without a directional light keeps nothing from earlier
  // use.
  frame.light = LightParams{};
  for (const Light* light : Light::allLights(world)) {
    if (light->type != LightType::Directional) continue;
    const QualityLevel& quality = QualitySettings::of(world).current(world);
    frame.light.enabled = true;
    frame.light.direction = light->direction();
    frame.light.color = Vec3(light->color);
    frame.light.intensity = light->intensity;
    // A shadow distance of zero turns shadows off whatever the light asks for; otherwise the
    // quality level may lower the light's own mode.
    frame.light.shadows = quality.shadowDistance > 0 ? shadowModeOf(quality.limit(light->shadows)) : ShadowMode::None;
    frame.light.shadowStrength = light->shadowStrength;
    frame.light.shadowDistance = quality.shadowDistance;
    frame.light.shadowMapSize = quality.shadowMapSize;
    break;
  }

  const auto cameras = Camera::allCameras(world);
  // Ambient, fog and light are already filled here, so a frame without cameras still carries them
  // but gains no passes.
  if (cameras.empty()) return;

  // What every camera sees, gathered once.
  std::vector<MeshDraw> opaque, transparent;
  for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const MeshFilter* filter = renderer->gameObject().GetComponent<MeshFilter>();
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    // These tests must precede meshSourceOf and the material reads below, which dereference the
    // pointers.
    if (!filter || !filter->sharedMesh || !material || !filter->sharedMesh->isValid()) continue;
    MeshDraw draw;
    draw.mesh = meshSourceOf(filter->sharedMesh);
    draw.model = renderer->transform().localToWorldMatrix();
    MaterialParams& m = draw.material;
    m.color = material->color();
    m.texture = textureOf(material->mainTexture());
    m.emission = material->IsKeywordEnabled(Material::kEmissionKeyword);
    if (m.emission) {
      m.emissionColor = Vec3(material->GetColor(Material::kEmissionColor));
      m.emissionTexture = textureOf(material->GetTexture(Material::kEmissionMap));
    }
    // Only the material colour's alpha decides: 0.5 goes to the blended list and 1.0 to the opaque
    // one, whatever alpha the texture holds.
    m.transparent = m.color.w < 1.0f;
    (m.transparent ? transparent : opaque).push_back(std::move(draw));
  }
  std::vector<ParticleBatch> particles;
  for (const ParticleSystem* system : LiveComponents<ParticleSystem>::of(world)) {
    if (system->particles().empty()) continue;
    ParticleBatch& batch = particles.emplace_back();
    batch.particles.reserve(system->particles().size());
    for (const Particle& p : system->particles()) batch.particles.push_back({p.position, p.size, 0, p.color});
  }

  for (size_t c = 0; c < cameras.size(); ++c) {
    const CameraProjection p = cameras[c]->projection();
    CameraPass& pass = frame.cameras.emplace_back();
    pass.position = p.position;
    pass.forward = math::Rotate(p.rotation, math::kForward);
    pass.viewport = clip::viewportPixels(p.rect, frame.width, frame.height);
    // A viewport with no area falls back to an aspect of 1 instead of dividing by zero; 1600 by
    // 800 gives 2.
    const float aspect = pass.viewport.height > 0 && pass.viewport.width > 0
                             ? static_cast<float>(pass.viewport.width) / static_cast<float>(pass.viewport.height)
                             : 1.0f;
    pass.view = clip::view(p.position, p.rotation);
    pass.projection = clip::perspective(p.safeFieldOfView(), aspect, p.safeNear(), p.safeFar());
    pass.depth = cameras[c]->depth;
    pass.clear = ClearMode::Color;
    pass.clearColor = clearColor;
    // The last camera takes the gathered lists by move and earlier ones copy them, so with three
    // cameras there are two copies. Moving any sooner would leave later cameras with nothing to
    // draw.
    const bool last = c + 1 == cameras.size();
    pass.opaque = last ? std::move(opaque) : opaque;
    pass.transparent = last ? std::move(transparent) : transparent;
    for (auto* list : {&pass.opaque, &pass.transparent}) {
      // Distance along the view direction from the camera to the model's origin, taken from the
      // matrix's translation column. A camera at (0, 0, 2) facing (0, 0, 1) sees an object at (3,
      // 0, 10) at depth 8. It differs per camera and must be set before sorting.
      for (MeshDraw& d : *list) d.viewDepth = math::Dot(Vec3(d.model[3]) - pass.position, pass.forward);
    }
    sortForDrawing(pass);
    pass.particles = last ? std::move(particles) : particles;
  }
}

}  // namespace engine
