#pragma once
// A timed drift of the bike's rear wheel, started and stopped by two
// buttons. Plain (not networked): it acts only on the copy where it runs.
//
// At start it softens the rear wheel's sideways grip for good (the forward
// grip is left alone) and binds StartDrift and StopDrift to the buttons. A
// drift starts only above `velocidadeMinimaDrift`; it ramps the rear brake to
// `forcaFreio` over 0.5 s, plays the drift sound and swaps which button is
// usable. Every physics step of a drift it pushes the tail sideways, away from
// the held arrow key (left arrow: the tail goes right), and eases the brake
// toward `forcaFreio` while a key is held, toward 0 while none is. The stop
// button, `tempoMaximoDrift` seconds of physics time or the rear wheel
// leaving the ground (nothing within `alturaMaximaParaDrift` + 0.1 below it)
// end it; the brake is then released at once.
//
// The push and the ground ray use this component's own axes, so it belongs
// on the bike's root (or a child aligned with it). The arrow keys are the
// only input that sets the direction.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Button;
class WheelCollider;
}  // namespace engine

namespace Ridcore {

class MotoDrift : public engine::Behaviour {
 public:
  explicit MotoDrift(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The rear wheel; its attached rigid body is the body pushed.
  engine::Handle<engine::WheelCollider> rodaTraseira;
  // Sideways push, as an acceleration (m/s^2, mass-independent).
  float forcaDrift = 500;
  // Rear brake torque target, N m.
  float forcaFreio = 1000;
  engine::Handle<engine::AudioSource> driftAudioSource;
  // Longest drift, seconds of physics time.
  float tempoMaximoDrift = 3;
  // A drift starts only above this speed, m/s.
  float velocidadeMinimaDrift = 20;
  // Sideways push used while the rear wheel is higher than alturaMaximaParaDrift.
  float maxForcaDriftEmElevacoes = 250;
  // World height of the rear wheel that selects the reduced push, and the
  // ground ray's length minus 0.1, metres.
  float alturaMaximaParaDrift = 0.5f;
  bool drifting = false;
  // -1 left, +1 right, 0 none.
  float direcaoAtual = 0;
  float tempoAtualDrift = 0;
  // The sideways friction curve set at start.
  float driftStiffness = 0.2f;
  float extremumSlip = 0.5f;
  float extremumValue = 0.6f;
  float asymptoteSlip = 1;
  float asymptoteValue = 0.4f;
  // The left and right arrow keys are held.
  bool turnLeft = false;
  bool turnRight = false;
  // Usable while no drift runs.
  engine::Handle<engine::Button> buttonStartDrift;
  // Usable while a drift runs.
  engine::Handle<engine::Button> buttonStopDrift;

  // Starts a drift when the bike is fast enough (logs why not otherwise).
  void StartDrift();
  // Ends the drift (also when none runs): brake released, sound stopped.
  void StopDrift();
  // Moves the rear brake from its present torque to `target` over
  // `duration` seconds, one fixed step after each physics step.
  engine::Routine BrakeRamp(float target, float duration);

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void setButtons(bool drift);

  engine::RoutineId ramp_;
};

}  // namespace Ridcore
