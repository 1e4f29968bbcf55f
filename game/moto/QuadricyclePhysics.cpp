/*
 * Runs a quad's wheels, stability and visuals from its input. Start validates the parts and sets
 * ready_, which gates all later work. Each physics step sends the axes through drive to the
 * wheels, then applies antiRoll and limitRoll to the body. Update only copies wheel poses to the
 * meshes, so it has no effect on the physics.
 */
#include "game/moto/QuadricyclePhysics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

namespace math = engine::math;

namespace {
constexpr float kTargetPosition = 0.5f;
constexpr float kSuspensionDistance = 0.2f;
const engine::Vec3 kCenterOfMass{0, -1, 0};
}  // namespace

float QuadricyclePhysics::Travel(const engine::WheelCollider& wheel) {
  engine::WheelHit hit;
  if (!wheel.GetGroundHit(hit)) return 1;
  // Measuring in the wheel's own space keeps the result independent of the quad's tilt. With
  // contact 0.45 below the centre, radius 0.35 and suspension distance 0.2, travel is (0.45 -
  // 0.35) / 0.2 = 0.5. The result is not clamped.
  const engine::Vec3 local = wheel.transform().InverseTransformPoint(hit.point);
  return (-local.y - wheel.radius()) / wheel.suspensionDistance();
}

QuadricyclePhysics::PairCoupling QuadricyclePhysics::Coupling(bool groundedA, float travelA, bool groundedB,
                                                             float travelB, float stiffness) {
  PairCoupling c;
  if (!groundedA && !groundedB) return c;
  // With travel 0.3 at a, 0.7 at b and stiffness 10000, force is -4000: a, the more compressed,
  // gets +4000 upward and b gets -4000. If b is in the air it counts as 1, so a gets +7000 and b
  // nothing.
  const float force = ((groundedA ? travelA : 1.0f) - (groundedB ? travelB : 1.0f)) * stiffness;
  c.applyA = groundedA;
  c.forceA = -force;
  c.applyB = groundedB;
  c.forceB = force;
  return c;
}

void QuadricyclePhysics::Start() {
  rb.reset(GetComponent<engine::Rigidbody>());
  // Every slot must hold a live collider, including any beyond the fourth.
  const bool wheelsSet = wheelColliders.size() >= kWheels &&
                         std::all_of(wheelColliders.begin(), wheelColliders.end(),
                                     [](const engine::Handle<engine::WheelCollider>& w) { return w.alive(); });
  if (!wheelsSet || !rb) {
    world().log().error("QuadricyclePhysics: o quadriciclo precisa de um Rigidbody e de quatro rodas (wheelColliders); "
                        "fica parado.");
    return;
  }
  ready_ = true;
  // Done only after the checks pass, so a refused quad leaves the other script running.
  if (engine::Behaviour* bike = motoPhysicsScript.get()) bike->setEnabled(false);
  rb->setCenterOfMass(kCenterOfMass);
  for (const auto& wheel : wheelColliders) {
    wheel->setSuspensionSpring({suspensionSpring, suspensionDamper, kTargetPosition});
    wheel->setSuspensionDistance(kSuspensionDistance);
  }
}

void QuadricyclePhysics::Update() {
  if (!ready_) return;
  // Bounded by both lists, so a quad with fewer meshes than colliders still updates the ones it
  // has.
  for (size_t i = 0; i < wheelColliders.size() && i < wheelMeshes.size(); ++i) {
    engine::WheelCollider* wheel = wheelColliders[i].get();
    engine::Transform* mesh = wheelMeshes[i].get();
    if (!wheel || !mesh) continue;
    engine::Vec3 position;
    engine::Quat rotation;
    wheel->GetWorldPose(position, rotation);
    mesh->SetPositionAndRotation(position, rotation);
  }
}

void QuadricyclePhysics::FixedUpdate() {
  if (!ready_) return;
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  if (readsInput_) {
    drive(axis("Vertical"), axis("Horizontal"));
  } else {
    drive(0, 0);
  }
  antiRoll(*body);
  limitRoll();
}

float QuadricyclePhysics::axis(const char* name) {
  // The keys' axis plus the touch layer's stick of the same name (the on-foot
  // move stick, where the scene has one), as one input.
  const float keys = world().system<engine::Input>().GetAxis(name);
  // The clamp keeps both sources together within full input: 0.8 from the keys plus 0.7 from the
  // stick gives 1, while opposite inputs cancel.
  return math::Clamp(keys + VirtualInput::GetAxis(world(), name), -1.0f, 1.0f);
}

void QuadricyclePhysics::setReadsInput(bool reads) {
  readsInput_ = reads;
  // Before Start has accepted the wheels the list may be shorter than four, and drive would index
  // past its end.
  if (!reads && ready_) drive(0, 0);
}

void QuadricyclePhysics::OnDisable() {
  if (ready_) drive(0, 0);
}

void QuadricyclePhysics::drive(float throttle, float steer) {
  // The fixed indices are not range-checked here, so callers must test ready_ first.
  for (size_t i : {2u, 3u}) {
    if (engine::WheelCollider* wheel = wheelColliders[i].get()) wheel->setMotorTorque(throttle * motorTorque);
  }
  for (size_t i : {0u, 1u}) {
    if (engine::WheelCollider* wheel = wheelColliders[i].get()) wheel->setSteerAngle(steer * maxSteeringAngle);
  }
}

void QuadricyclePhysics::antiRoll(engine::Rigidbody& body) {
  const size_t pairs = wheelColliders.size() / 2;
  for (size_t i = 0; i < pairs && i + 2 < wheelColliders.size(); ++i) {
    engine::WheelCollider* a = wheelColliders[i].get();
    engine::WheelCollider* b = wheelColliders[i + 2].get();
    if (!a || !b) continue;
    const PairCoupling c = Coupling(a->isGrounded(), Travel(*a), b->isGrounded(), Travel(*b), antiRollForce);
    // Applied at the wheel's position rather than the centre of mass, so the force also turns the
    // body.
    if (c.applyA) body.AddForceAtPosition(a->transform().up() * c.forceA, a->transform().position());
    if (c.applyB) body.AddForceAtPosition(b->transform().up() * c.forceB, b->transform().position());
  }
}

void QuadricyclePhysics::limitRoll() {
  engine::Transform& t = transform();
  const engine::Vec3 euler = t.localEulerAngles();
  // Euler angles may come back as 0 to 360, so a roll of 350 must become -10 before clamping;
  // otherwise it would be limited to +15. At the default limit, 340 becomes -20 and ends at -15.
  const float roll = math::SignedAngle180(euler.z);
  const float limited = math::Clamp(roll, -maxTiltAngle, maxTiltAngle);
  // Pitch and yaw are written back unchanged, so a roll within the limit
  // needs no write at all.
  if (limited != roll) t.setLocalEulerAngles({euler.x, euler.y, limited});
}

}  // namespace Ridcore
