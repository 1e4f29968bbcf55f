/*
 * Equips one bike with drift, wheelie hold and burnout smoke by creating the buttons, sensor,
 * sound and particles and then linking them to the game components through handles. Fit runs the
 * whole assembly: the buttons come first, then each component is added to the root and given the
 * parts it works with. The private helpers each make one part and return it for that linking.
 * Nothing here runs per frame.
 */
#include "content/moto/BikeAssists.h"

#include <string>

#include "content/hud/InnerLabel.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/moto/AtivarParticulasPorTempo.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/DORMINOGRAU.h"
#include "game/moto/MotoDrift.h"

namespace Ridcore::BikeAssists {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

constexpr int kFontSize = 17;

// A button of the assists' place, by its centre in canvas units from the
// bottom-right corner: the place is x 1215-1440, y 20-120 on a 1920-wide
// canvas, and keeping its distance from the right edge keeps it clear of
// the brake on narrower screens too.
engine::Button& AssistButton(engine::World& world, const char* name, engine::Transform& canvas, const Vec2& centre,
                             const Vec2& size, const std::string& caption) {
  constexpr float kReferenceWidth = 1920;
  // The centre is turned into an offset from the right-hand anchor: x 1250 becomes 1250 - 1920 =
  // -670, while y stays measured from the bottom.
  engine::Button& button = FrontDoorUi::MakeButton(world, name, canvas,
                                                   {{1, 0}, centre - Vec2(kReferenceWidth, 0), size}, caption);
  SetInnerFontSize(button, kFontSize);
  return button;
}

engine::WheelCollider& RearSensor(engine::World& world, GameObject& root) {
  GameObject& sensor = world.CreateGameObject(kRearWheelCollider, &root.transform());
  sensor.setLayer(engine::kIgnoreRaycastLayer);
  auto& wheel = sensor.AddComponent<engine::WheelCollider>();
  wheel.setRadius(MotoTemplates::kWheelRadius);
  wheel.setSuspensionDistance(0.05f);
  wheel.setSuspensionSpring({0, 0, 0.5f});
  return wheel;
}

engine::AudioSource& TyreSqueal(GameObject& holder) {
  auto& sound = holder.AddComponent<engine::AudioSource>();
  sound.clip = engine::clips::Siren("pneu.derrapagem", 1500, 1900, 0.12f, 8, 0.3f);
  sound.loop = true;
  // The clip loops, so it must not begin by itself; it stays silent until something plays the
  // source.
  sound.playOnAwake = false;
  sound.setSpatialBlend(1);
  sound.setVolume(0.5f);
  return sound;
}

// Grey smoke rolling back off the rear tyre.
engine::ParticleSystem& Smoke(engine::World& world, GameObject& root) {
  GameObject& holder = world.CreateGameObject(kSmoke, &root.transform());
  // The root's origin is the rear axle, so one wheel radius down is the road. The emitter sits 10
  // cm above that and 15 cm behind the axle.
  holder.transform().setLocalPosition({0, -MotoTemplates::kWheelRadius + 0.1f, -0.15f});
  holder.transform().setLocalRotation(math::Euler(-25, 180, 0));  // backwards and a little up
  auto& smoke = holder.AddComponent<engine::ParticleSystem>();
  smoke.main.playOnAwake = false;
  smoke.main.startLifetime = 1.6f;
  smoke.main.startSpeed = 1.8f;
  smoke.main.startSize = 0.55f;
  smoke.main.startColor = {0.82f, 0.82f, 0.84f, 0.55f};
  smoke.main.gravityModifier = -0.04f;
  smoke.main.maxParticles = 200;
  // At 45 a second living 1.6 s, about 72 particles are alive at once, well under the cap of 200.
  // Raising rate or lifetime past that cap would thin the smoke.
  smoke.emission.rateOverTime = 45;
  smoke.shape.angle = 30;
  return smoke;
}

}  // namespace

// Each call adds a full set of buttons and components without looking for an earlier one, so call
// it once per bike.
void Fit(engine::World& world, GameObject& root, ControladorDaMoto& moto, engine::Transform& canvas) {
  // Two rows fill the place with 3-unit gaps: the upper one spans x 1215-1285, 1288-1358 and
  // 1361-1440, the lower one 1215-1326 and 1329-1440. Widening a button means moving its
  // neighbours.
  engine::Button& driftStart = AssistButton(world, kDriftStartButton, canvas, {1250, 96}, {70, 46}, "DRIFT");
  engine::Button& driftStop = AssistButton(world, kDriftStopButton, canvas, {1323, 96}, {70, 46}, "PARAR");
  engine::Button& smokeButton = AssistButton(world, kSmokeButton, canvas, {1400.5f, 96}, {79, 46}, "FUMAÇA");
  engine::Button& wheelieStart = AssistButton(world, kWheelieStartButton, canvas, {1270.5f, 44}, {111, 46}, "GRAU");
  engine::Button& wheelieFinish = AssistButton(world, kWheelieFinishButton, canvas, {1384.5f, 44}, {111, 46}, "SOLTAR");
  // The wheelie hold receives this button only as a tag, so the tag set here and the one added to
  // its list below must stay the same.
  wheelieFinish.gameObject().setTag(kFinishWheelieTag);
  // No drift is running yet, so there is nothing to stop.
  driftStop.setInteractable(false);

  engine::WheelCollider& rear = RearSensor(world, root);
  auto& drift = root.AddComponent<MotoDrift>();
  drift.rodaTraseira.reset(&rear);
  // The squeal sits on the sensor's object rather than the root, so the positional sound comes
  // from the rear wheel.
  drift.driftAudioSource.reset(&TyreSqueal(rear.gameObject()));
  drift.buttonStartDrift.reset(&driftStart);
  drift.buttonStopDrift.reset(&driftStop);
  // A push the bike's tyres can answer: the tail swings out some 20 degrees a second.
  drift.forcaDrift = 12;
  drift.maxForcaDriftEmElevacoes = 6;

  auto& hold = root.AddComponent<DORMINOGRAU>();
  hold.controladorDaMoto.reset(&moto);
  hold.botoesIniciarWheelie.emplace_back(&wheelieStart);
  hold.tagsBotaoFinalizarWheelie.emplace_back(kFinishWheelieTag);

  auto& smoke = root.AddComponent<AtivarParticulasPorTempo>();
  smoke.botao.reset(&smokeButton);
  smoke.particulas.emplace_back(&Smoke(world, root));
}

}  // namespace Ridcore::BikeAssists
