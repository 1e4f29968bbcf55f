/*
 * Eases an audio source toward the pitch and volume of one of three riding states, chosen anew
 * each frame. The source is looked up once in Start, and without it Update does nothing; the bike
 * is searched for again until one is found.
 */
#include "game/moto/MotoSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace math = engine::math;

void MotoSound::Start() {
  audioSource.reset(GetComponent<engine::AudioSource>());
  ControladorDaMoto.reset(findBike());
  if (!audioSource) world().log().warning("MotoSound em '" + gameObject().name() + "' sem AudioSource; inativo.");
}

Ridcore::ControladorDaMoto* MotoSound::findBike() {
  if (auto* own = gameObject().GetComponentInParent<Ridcore::ControladorDaMoto>()) return own;
  return findLocallyOwned<Ridcore::ControladorDaMoto>(world());
}

void MotoSound::Update() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  if (!ControladorDaMoto) ControladorDaMoto.reset(findBike());
  const Ridcore::ControladorDaMoto* bike = ControladorDaMoto.get();
  if (!bike) {
    // warned_ is never cleared, so a long wait for a bike logs a single warning.
    if (!warned_) world().log().warning("MotoSound em '" + gameObject().name() + "': nenhuma moto encontrada ainda.");
    warned_ = true;
    return;
  }

  // A 0.02 s frame at EngineFlow 1 closes 2% of the gap; the clamp keeps a long frame from
  // overshooting the target.
  const float t = math::Clamp01(world().time().deltaTime() * EngineFlow);
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  const auto g = static_cast<float>(bike->engineSettings.currentGear);
  if (bike->rawCustomAccelerationAxis > 0 && !bike->isAirborne) {
    const engine::Rigidbody* body = bike->rb.get();
    const float speed = body ? math::Magnitude(body->velocity()) : 0.0f;
    source->setPitch(engineRPM.Evaluate(bike->engineSettings.gearRatio + 0.1f * g) + 1 + 0.05f * speed);
    // The target was set on the source first so that its pitch range limits it before blending.
    // Starting from prevPitch makes the sound resume from the last driving pitch after a jump or
    // coasting.
    source->setPitch(lerp(prevPitch, source->pitch()));
    source->setVolume(lerp(source->volume(), 1));
    prevPitch = source->pitch();
  } else if (bike->isAirborne) {
    source->setPitch(lerp(source->pitch(), 1.5f + 0.2f * g + engineRPM.Evaluate(1)));
    source->setVolume(lerp(source->volume(), 0.5f));
  } else {
    source->setPitch(lerp(source->pitch(), 1 + 0.2f * g));
    source->setVolume(lerp(source->volume(), 0.5f));
  }
}

}  // namespace Ridcore
