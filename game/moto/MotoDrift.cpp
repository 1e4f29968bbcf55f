/*
 * Runs a timed drift on the rear wheel, started and stopped by two buttons. Starting requires
 * enough speed, then ramps up the brake, plays the sound and swaps which button can be pressed.
 * While `drifting` is set, each physics step counts the time, checks for ground under the wheel,
 * pushes the bike sideways at the wheel and eases the brake. Time running out, lost ground and a
 * missing wheel end it through the same StopDrift as the button, so brake, sound and buttons are
 * restored together.
 */
#include "game/moto/MotoDrift.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Button.h"

namespace Ridcore {

namespace math = engine::math;

namespace {
constexpr float kRampSeconds = 0.5f;
}  // namespace

void MotoDrift::Start() {
  if (!rodaTraseira || !driftAudioSource) {
    world().log().error("Por favor, atribua rodaTraseira e driftAudioSource no Inspector.");
    // Leaves before the buttons are connected, so they do nothing without a wheel and a sound
    // source.
    return;
  }
  // The curve is edited as a local copy and takes effect only when set back; fields not assigned
  // here keep the wheel's values.
  engine::WheelFrictionCurve sideways = rodaTraseira->sidewaysFriction();
  sideways.extremumSlip = extremumSlip;
  sideways.extremumValue = extremumValue;
  sideways.asymptoteSlip = asymptoteSlip;
  sideways.asymptoteValue = asymptoteValue;
  sideways.stiffness = driftStiffness;
  rodaTraseira->setSidewaysFriction(sideways);

  if (engine::Button* start = buttonStartDrift.get()) start->onClick().AddListener(*this, [this] { StartDrift(); });
  if (engine::Button* stop = buttonStopDrift.get()) stop->onClick().AddListener(*this, [this] { StopDrift(); });
}

void MotoDrift::Update() {
  const auto& input = world().system<engine::Input>();
  // Arrow keys are sampled per frame and used by the physics step, which runs at its own rate.
  turnLeft = input.GetKey(engine::KeyCode::LeftArrow);
  turnRight = input.GetKey(engine::KeyCode::RightArrow);
}

void MotoDrift::StartDrift() {
  engine::WheelCollider* wheel = rodaTraseira.get();
  engine::Rigidbody* body = wheel ? wheel->attachedRigidbody() : nullptr;
  if (!body) {
    world().log().error("StartDrift: Roda traseira ou Rigidbody não atribuídos.");
    return;
  }
  // A speed exactly equal to the minimum is refused as well.
  if (!(math::Magnitude(body->velocity()) > velocidadeMinimaDrift)) {
    world().log().info("Velocidade muito baixa para iniciar o drift.");
    return;
  }
  drifting = true;
  tempoAtualDrift = 0;
  world().log().info("Drift iniciado.");
  // A ramp left from an earlier start is ended first, so two ramps never write the torque at once.
  StopCoroutine(ramp_);
  ramp_ = StartCoroutine(BrakeRamp(forcaFreio, kRampSeconds));
  if (engine::AudioSource* sound = driftAudioSource.get(); sound && !sound->isPlaying()) sound->Play();
  setButtons(true);
}

void MotoDrift::StopDrift() {
  drifting = false;
  tempoAtualDrift = 0;
  // The ramp must end before the torque is cleared, or its next step would apply the brake again.
  StopCoroutine(ramp_);
  ramp_ = {};
  if (engine::WheelCollider* wheel = rodaTraseira.get()) wheel->setBrakeTorque(0);
  world().log().info("Drift parado.");
  if (engine::AudioSource* sound = driftAudioSource.get(); sound && sound->isPlaying()) sound->Stop();
  setButtons(false);
}

engine::Routine MotoDrift::BrakeRamp(float target, float duration) {
  engine::WheelCollider* wheel = rodaTraseira.get();
  if (!wheel) co_return;
  const float start = wheel->brakeTorque();
  float elapsed = 0;
  while (elapsed < duration) {
    // The wheel is looked up again after each wait, since it may have been destroyed meanwhile.
    if (!(wheel = rodaTraseira.get())) co_return;
    // From 0 to a target of 100, a quarter of a second into the half-second ramp gives 50.
    wheel->setBrakeTorque(start + (target - start) * math::Clamp01(elapsed / duration));
    elapsed += world().time().fixedDeltaTime();
    co_await engine::WaitForFixedUpdate{};
  }
  // The loop ends before the ratio reaches 1, so the exact target is written here.
  if ((wheel = rodaTraseira.get())) wheel->setBrakeTorque(target);
}

void MotoDrift::FixedUpdate() {
  // Left wins when both arrows are held.
  direcaoAtual = turnLeft ? -1.0f : turnRight ? 1.0f : 0.0f;
  if (!drifting) return;

  const float dt = world().time().fixedDeltaTime();
  tempoAtualDrift += dt;
  if (tempoAtualDrift >= tempoMaximoDrift) {
    StopDrift();
    return;
  }
  engine::WheelCollider* wheel = rodaTraseira.get();
  if (!wheel) {
    StopDrift();
    return;
  }
  const engine::Vec3 wheelPosition = wheel->transform().position();
  // Cast along the bike's own down axis, so the ground is still found when the bike leans or
  // climbs.
  if (!world().system<engine::PhysicsWorld>().Raycast(wheelPosition, -transform().up(), alturaMaximaParaDrift + 0.1f,
                                                      engine::kAllLayers)) {
    StopDrift();
    return;
  }

  if (engine::Rigidbody* body = wheel->attachedRigidbody()) {
    const float push = wheelPosition.y > alturaMaximaParaDrift ? maxForcaDriftEmElevacoes : forcaDrift;
    engine::Vec3 posePosition;
    engine::Quat poseRotation;
    wheel->GetWorldPose(posePosition, poseRotation);
    // Steering right (1) pushes along the negative right axis, so the rear swings left, out of the
    // turn. Acceleration mode makes the push independent of the bike's mass.
    body->AddForceAtPosition(transform().right() * (push * -direcaoAtual), posePosition,
                             engine::ForceMode::Acceleration);
  }
  const float brake = wheel->brakeTorque();
  // Closes a share `dt` of the gap per step: with no arrow held the goal is 0, so a torque of 100
  // becomes 98 after 0.02 s.
  wheel->setBrakeTorque(brake + (forcaFreio * std::abs(direcaoAtual) - brake) * math::Clamp01(dt));
}

void MotoDrift::setButtons(bool drift) {
  // Only one of the two buttons can be pressed at a time.
  if (engine::Button* start = buttonStartDrift.get()) start->setInteractable(!drift);
  if (engine::Button* stop = buttonStopDrift.get()) stop->setInteractable(drift);
}

}  // namespace Ridcore
