/*
 * Turns the held state of a button into a temperature and that into a particle rate, once per
 * physics step. The emitter plays from the start and is controlled through its rate alone.
 */
#include "game/moto/FaiscaSystem.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/MobileButtonHandler.h"

namespace Ridcore {

float FaiscaSystem::SparkRate(float t) { return t > kSparkThreshold ? (t - kSparkThreshold) * kSparksPerDegree : 0; }

// Closes a fraction of the gap to the target, so the change slows as it nears. With h = 0.02,
// holding takes 0 to 0.4 and releasing takes 100 to 98. The clamp keeps a long step from
// overshooting.
float FaiscaSystem::NextTemperature(float t, bool pressed, float h) {
  const float rate = pressed ? h / kHeatingSlowness : h;
  const float target = pressed ? kFullHeat : 0;
  return t + (target - t) * engine::math::Clamp01(rate);
}

void FaiscaSystem::Start() {
  if (!mb.alive()) mb.reset(GetComponent<MobileButtonHandler>());
  if (engine::ParticleSystem* emitter = ps.get()) emitter->Play();
}

void FaiscaSystem::FixedUpdate() {
  if (simulatesHere(*this)) {
    const MobileButtonHandler* button = mb.get();
    if (!button && !loggedMissingButton_) {
      loggedMissingButton_ = true;
      world().log().warning("FaiscaSystem on '" + name() + "': no spark button, the sparks stay off");
    }
    buttonPressed.setValue(button && button->buttonPressed > 0);
  }
  temperature = NextTemperature(temperature, buttonPressed.value(), world().time().fixedDeltaTime());
  if (engine::ParticleSystem* emitter = ps.get()) emitter->emission.rateOverTime = SparkRate(temperature);
}

}  // namespace Ridcore
