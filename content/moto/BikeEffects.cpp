#include "content/moto/BikeEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Visuals.h"
#include "content/moto/BikeEffectButtons.h"
#include "content/moto/MotoTemplates.h"
#include "content/moto/SirenClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "game/moto/EmissionToggle.h"
#include "game/moto/FaiscaSystem.h"
#include "game/moto/SireneController.h"
#include "game/moto/SirenFlasher.h"

namespace Ridcore::BikeEffects {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace primitives = engine::primitives;

namespace {

GameObject& Child(engine::World& world, const char* name, engine::Transform& parent, const Vec3& at) {
  GameObject& child = world.CreateGameObject(name, &parent);
  child.transform().setLocalPosition(at);
  return child;
}

// A material of this bike copy's own: the effects change it, and another
// bike showing the same one would light up with it.
std::shared_ptr<engine::Material> OwnMaterial(const char* name, const Vec4& colour) {
  auto material = std::make_shared<engine::Material>(name);
  material->setColor(colour);
  return material;
}

void Piece(engine::World& world, const char* name, engine::Transform& parent, const Vec3& at, const char* meshKey,
           const Vec3& size, std::shared_ptr<engine::Material> material) {
  GameObject& piece = Child(world, name, parent, at);
  Visuals::Show(piece, Visuals::Of(world).mesh(meshKey, [size] { return primitives::Box(size); }), std::move(material));
}

// ---------------------------------------------------------------- sparks

FaiscaSystem& Sparks(engine::World& world, GameObject& bike) {
  GameObject& emitter = Child(world, kSparks, bike.transform(), kSparksAt);
  // Thrown back and a little up, so they arc before they fall to the road.
  emitter.transform().setLocalRotation(math::LookRotation(math::Normalized(Vec3(0, 0.55f, -1))));
  auto& ps = emitter.AddComponent<engine::ParticleSystem>();
  ps.main.startLifetime = 0.45f;
  ps.main.startLifetimeVariation = 0.5f;
  ps.main.startSpeed = 7;
  ps.main.startSpeedVariation = 0.55f;
  ps.main.startSize = 0.045f;
  ps.main.startSizeVariation = 0.4f;
  ps.main.startColor = {1, 0.86f, 0.45f, 1};
  ps.main.gravityModifier = 1.2f;
  ps.main.maxParticles = 400;
  ps.shape.angle = 28;
  ps.emission.rateOverTime = 0;  // FaiscaSystem sets it from the heat
  // White-hot at birth (added light above 1 saturates toward white),
  // cooling to a dim red as they fade.
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = {2.2f, 2, 1.8f, 1};
  ps.colorOverLifetime.end = {1, 0.3f, 0.05f, 0};
  ps.renderer.renderMode = engine::ParticleSystem::RenderMode::Stretch;
  ps.renderer.lengthScale = 2;
  ps.renderer.velocityScale = 0.045f;
  ps.renderer.additive = true;
  auto& sparks = emitter.AddComponent<FaiscaSystem>();
  sparks.ps.reset(&ps);
  return sparks;
}

// ---------------------------------------------------------------- siren

SireneController& Siren(engine::World& world, GameObject& bike) {
  // A bar across the tail with a lamp at each end, standing out either side
  // of the rider, dark while the siren is off.
  GameObject& siren = Child(world, kSiren, bike.transform(), {0, 0.68f, 0.02f});
  Piece(world, "Suporte", siren.transform(), {0, -0.06f, 0}, "moto.sirene.suporte", {0.5f, 0.035f, 0.06f},
        Visuals::Of(world).colour("moto.sirene.suporte", {0.12f, 0.12f, 0.13f, 1}));
  auto red = OwnMaterial("moto.sirene.vermelha", {0.4f, 0.04f, 0.04f, 1});
  auto blue = OwnMaterial("moto.sirene.azul", {0.04f, 0.08f, 0.4f, 1});
  const Vec3 lampSize{0.11f, 0.1f, 0.1f};
  Piece(world, "LampadaVermelha", siren.transform(), {-0.22f, 0, 0}, "moto.sirene.lampada", lampSize, red);
  Piece(world, "LampadaAzul", siren.transform(), {0.22f, 0, 0}, "moto.sirene.lampada", lampSize, blue);

  auto& sound = siren.AddComponent<engine::AudioSource>();
  sound.clip = SirenClip::Shared(world);
  sound.loop = true;
  sound.playOnAwake = false;
  sound.setVolume(0.7f);
  sound.setSpatialBlend(1);
  sound.minDistance = 5;
  sound.maxDistance = 150;

  GameObject& lights = Child(world, kSirenLights, siren.transform(), {0, 0.05f, 0});
  auto& light = lights.AddComponent<engine::Light>();
  light.type = engine::LightType::Point;
  light.range = 12;
  light.intensity = 2;
  auto& flasher = lights.AddComponent<SirenFlasher>();
  flasher.lamps = {{{red, Vec4(1, 0.1f, 0.06f, 1) * 2.0f}, {blue, Vec4(0.15f, 0.35f, 1, 1) * 2.0f}}};
  flasher.light.reset(&light);

  auto& controller = siren.AddComponent<SireneController>();
  controller.source.reset(&sound);
  controller.lights.reset(&lights);
  return controller;
}

// ---------------------------------------------------------------- indicators

// The lens' glow: hottest in the middle, dimmer toward the rim.
std::shared_ptr<engine::Texture> LensGlow() {
  constexpr int kSize = 16;
  auto texture = std::make_shared<engine::Texture>(kSize, kSize, "moto.pisca.brilho");
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float v = 1 - 0.45f * std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      texture->SetPixel(x, y, {v, v, v, 1});
    }
  }
  return texture;
}

EmissionToggle& Indicators(engine::World& world, GameObject& bike, engine::Transform& canvas) {
  auto lens = OwnMaterial("moto.pisca", {0.62f, 0.42f, 0.06f, 1});
  engine::Transform* handlebar = bike.transform().Find(MotoTemplates::kHandlebar);
  GameObject& group = Child(world, kIndicators, bike.transform(), {0, 0, 0});
  const Vec3 size{0.06f, 0.045f, 0.05f};
  // Front pair beside the headlight cowl (steering with the bar), rear pair beside the tail light.
  engine::Transform& front = handlebar ? *handlebar : group.transform();
  const Vec3 frontAt = handlebar ? Vec3(0.18f, -0.13f, 0.08f) : Vec3(0.18f, 0.55f, MotoTemplates::kWheelbase);
  for (const float side : {-1.0f, 1.0f}) {
    Piece(world, "PiscaDianteiro", front, {side * frontAt.x, frontAt.y, frontAt.z}, "moto.pisca.lente", size, lens);
    Piece(world, "PiscaTraseiro", group.transform(), {side * 0.14f, 0.49f, -0.06f}, "moto.pisca.lente", size, lens);
  }
  // The blink's switch lives with the bike's own buttons: only the owner's copy keeps it.
  auto& blink = canvas.gameObject().AddComponent<EmissionToggle>();
  blink.targetMaterial = lens;
  blink.emissionTexture = LensGlow();
  return blink;
}

}  // namespace

void Build(engine::World& world, GameObject& bike, engine::Transform& controlsCanvas) {
  FaiscaSystem& sparks = Sparks(world, bike);
  SireneController& siren = Siren(world, bike);
  EmissionToggle& blink = Indicators(world, bike, controlsCanvas);
  BikeEffectButtons::Build(world, controlsCanvas, {sparks, siren, blink});
}

}  // namespace Ridcore::BikeEffects
