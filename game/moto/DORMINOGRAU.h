#pragma once
// The automatic wheelie hold. Its start buttons switch it on, its finish
// buttons (every loaded object bearing one of `tagsBotaoFinalizarWheelie`
// that has a UI button, found once at start) switch it off. While on, every
// physics step it pushes the bike forward by `impulsoFrontal` times the step
// length and, once the bike's tilt from upright (pitch and roll alike)
// reaches `maxWheelieAngle`, adds `torqueEstabilizador` along the bike's
// right axis and stops its turning: the frame's spin stops, and the bike's
// other bodies (its suspension parts and wheels) take the frame's velocity.
// The torque points along +right only at exactly the cap and along -right
// beyond it, which lifts the nose further:
// a bike tipped past the cap stays held there (or creeps over backwards)
// until a finish button. The rider's own wheelie input lifts and holds the
// front, the hold does not; the bikes' own wheelie settles below the cap.
//
// The bike's axes are this component's own object's axes: put it on the
// bike's root (or a child aligned with it). Without a bike body every step
// does nothing (warned once). Plain (not networked): it acts only on the copy
// where it runs.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Rigidbody;
}  // namespace engine

namespace Ridcore {

class ControladorDaMoto;

class DORMINOGRAU : public engine::Behaviour {
 public:
  explicit DORMINOGRAU(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The bike; its rigid body is taken at start.
  engine::Handle<ControladorDaMoto> controladorDaMoto;
  // Tilt cap, degrees.
  float maxWheelieAngle = 45;
  // Magnitude of the capping torque (force mode).
  float torqueEstabilizador = 1000;
  // Forward push factor: the force applied is this times the step length.
  float impulsoFrontal = 1000;
  std::vector<engine::Handle<engine::Button>> botoesIniciarWheelie;
  std::vector<std::string> tagsBotaoFinalizarWheelie;
  // Rebuilt at start from the tags.
  std::vector<engine::Handle<engine::Button>> botoesFinalizarWheelie;
  engine::Handle<engine::Rigidbody> motoRigidbody;
  bool mantendoWheelie = false;

  // Degrees between world up and `up` (0 for a zero vector).
  static float TiltFromUpright(const engine::Vec3& up);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void IniciarWheelieAutomatico() { mantendoWheelie = true; }
  void ResetarWheelie() { mantendoWheelie = false; }
  void findFinishButtons();

  bool warnedNoBody_ = false;
};

}  // namespace Ridcore
