#pragma once
// Drives a four-wheeled quad on four wheel colliders, on the quad's root
// (which carries the rigid body). Plain (not networked).
//
// Slots 0 and 1 of `wheelColliders` steer (the front), slots 2 and 3 drive
// (the rear), from the platform's "Horizontal" and "Vertical" input axes (not
// the bike's on-screen controls), added to the touch layer's stick axes of
// the same names where the scene has that stick (the on-foot move stick). At start it switches `motoPhysicsScript`
// off when set, lowers the body's centre of mass to (0, -1, 0) and gives
// every wheel the suspension settings below. Every physics step, after drive
// and steering, it couples the wheel pairs (0, 2) and (1, 3) - each front
// wheel with the rear wheel of slot + 2 - pushing the less compressed wheel
// of a pair down and the more compressed up by `antiRollForce` per unit of
// travel difference, then clamps the body's roll to +/- `maxTiltAngle`.
// Every frame the wheel meshes take their colliders' wheel poses.
//
// Reading the input can be switched off (setReadsInput): the quad then
// gets no torque and no steer, as if nobody held the keys, while its
// suspension coupling and roll limit go on. A quad nobody rides reads none;
// it reads input by default, as a quad alone on its ground does.
//
// Disabling the component stops drive, steering, coupling and roll limit:
// it also takes its torque and steer off the wheels, which would otherwise
// keep the last ones it gave them (the component it disabled stays so).
//
// A quad with fewer than four wheel slots, an empty slot or no rigid body is
// refused at start (an error) and stays inert.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

namespace Ridcore {

class QuadricyclePhysics : public engine::Behaviour {
 public:
  static constexpr int kWheels = 4;

  explicit QuadricyclePhysics(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Slots 0, 1: steered (front); 2, 3: driven (rear).
  std::vector<engine::Handle<engine::WheelCollider>> wheelColliders =
      std::vector<engine::Handle<engine::WheelCollider>>(kWheels);
  // The visual wheel of the collider in the same slot.
  std::vector<engine::Handle<engine::Transform>> wheelMeshes = std::vector<engine::Handle<engine::Transform>>(kWheels);
  // Switched off at start when set.
  engine::Handle<engine::Behaviour> motoPhysicsScript;
  engine::Handle<engine::Rigidbody> rb;
  // Drive torque per driven wheel at full input, N m.
  float motorTorque = 150;
  // Steer angle at full input, degrees.
  float maxSteeringAngle = 30;
  // Coupling stiffness, newtons per unit of travel difference.
  float antiRollForce = 10000;
  // Roll limit, degrees.
  float maxTiltAngle = 15;
  float suspensionSpring = 20000;
  float suspensionDamper = 4500;

  // The wheel's suspension travel from its ground contact: 0 fully
  // compressed, 1 fully extended (also without ground contact).
  static float Travel(const engine::WheelCollider& wheel);
  // The coupling of one wheel pair (a, b): the force along each wheel's up
  // axis at that wheel, applied only to a wheel on the ground; a pair with
  // both wheels in the air gets none. Travel counts 1 without contact.
  struct PairCoupling {
    bool applyA = false;
    float forceA = 0;
    bool applyB = false;
    float forceB = 0;
  };
  static PairCoupling Coupling(bool groundedA, float travelA, bool groundedB, float travelB, float stiffness);
  // Whether start accepted the wheels and the body.
  bool ready() const { return ready_; }
  // Whether the input axes drive the quad; switching off takes the torque
  // and steer off the wheels at once.
  bool readsInput() const { return readsInput_; }
  void setReadsInput(bool reads);

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  float axis(const char* name);
  void drive(float throttle, float steer);
  void antiRoll(engine::Rigidbody& body);
  void limitRoll();

  bool ready_ = false;
  bool readsInput_ = true;
};

}  // namespace Ridcore
