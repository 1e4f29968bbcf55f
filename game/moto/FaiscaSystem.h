#pragma once
// The bike's spark emitter: while the owner holds the spark button the
// emitter heats up, slowly, toward 100; let go, it cools toward 0 five times
// faster. Sparks fly only above half heat, (temperature - 50) * 8 a second,
// so at most 400.
//
// The owner publishes whether the button is held in the replicated
// `buttonPressed`; every copy integrates its own temperature from that flag
// on each physics step, so other peers' copies heat and cool with the
// owner's button, delayed by the network.
//
// The button sits on the owner's own canvas (other peers' copies prune it),
// so it is a handle set by the bike template rather than a component of
// this object, and it is read only on the copy this peer simulates. A
// missing button reads as released; a missing emitter only skips the rate.

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace engine {
class ParticleSystem;
}

namespace Ridcore {

class MobileButtonHandler;

class FaiscaSystem : public engine::NetworkBehaviour {
 public:
  explicit FaiscaSystem(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  static constexpr float kFullHeat = 100;
  // Seconds that set the heating rate (the cooling rate is one second's).
  static constexpr float kHeatingSlowness = 5;
  static constexpr float kSparkThreshold = 50;
  static constexpr float kSparksPerDegree = 8;

  // ---- Settings and state, in declaration order ----
  // Heat of the emitter, 0..100, on every copy.
  float temperature = 0;
  // The spark button (template); when unset at start, the one on this object.
  engine::Handle<MobileButtonHandler> mb;
  // The owner holds the button (replicated, owner writes).
  engine::NetworkVariable<bool> buttonPressed{*this, "buttonPressed", false};
  // The spark emitter (template).
  engine::Handle<engine::ParticleSystem> ps;

  // Sparks a second at this temperature.
  static float SparkRate(float temperature);
  // The temperature one physics step of h seconds later.
  static float NextTemperature(float temperature, bool pressed, float h);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  bool loggedMissingButton_ = false;
};

}  // namespace Ridcore
