/*
 * Simulates a wheel as one suspension ray plus a spinning mass, pushing on the rigid body found
 * from its transform. Within a step, probe must run before applyForces: it refreshes the body, the
 * grounded flag and the contact that the forces are computed from. applyForces then advances the
 * spin, adds suspension and tyre forces to the body, and completes the stored hit with slips and
 * load. GetGroundHit and GetWorldPose read that stored state between steps.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Keeps the slip formulas finite when wheel and ground are both at rest.
constexpr float kMinSpeed = 0.01f;  // slip denominators, m/s
}  // namespace

WheelCollider::WheelCollider(GameObject& owner) : Behaviour(owner) {}

WheelCollider::~WheelCollider() {
  if (physics_) physics_->removeWheel(*this);
}

// physics_ is handed to addWheel rather than assigned here; elsewhere null means not registered.
void WheelCollider::OnEnable() { world().system<PhysicsWorld>().addWheel(*this, physics_); }

void WheelCollider::OnDisable() {
  if (physics_) physics_->removeWheel(*this);
  body_ = nullptr;
  // Resetting the revision makes the next probe look the body up again, since body_ was just
  // cleared.
  bodiesRevision_ = -1;
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  if (!physics_) return nullptr;
  // The cached pointer counts only while the revision matches; after bodies come or go it may be
  // stale, so a fresh lookup is made without storing it.
  return bodiesRevision_ == physics_->bodiesRevision() ? body_ : physics_->findBody(transform());
}

// Converts rad/s to turns per minute: 10 rad/s gives about 95.5.
float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * math::kPi); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

Vec3 WheelCollider::suspensionTop() const { return transform().TransformPoint(center_); }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  // The ray length includes the radius, so subtracting it leaves the suspension travel: a hit at
  // 0.6 m with radius 0.5 gives 0.1 m. In the air the wheel hangs at full travel.
  const float extension =
      grounded_ ? math::Clamp(hitDistance_ - radius_, 0.0f, suspensionDistance_) : suspensionDistance_;
  position = suspensionTop() - transform().up() * extension;
  // Steering comes before spin in the product, so the wheel rolls about its already steered axle.
  rotation = math::Normalize(transform().rotation() * math::AngleAxis(steerAngle_, math::kUp) *
                             math::AngleAxis(spinAngle_, math::kRight));
}

bool WheelCollider::probe(PhysicsWorld& physics) {
  // Clearing the last contact first means each early return below leaves the wheel airborne with
  // an empty hit.
  grounded_ = false;
  hit_ = WheelHit{};
  if (bodiesRevision_ != physics.bodiesRevision()) {
    body_ = physics.findBody(transform());
    bodiesRevision_ = physics.bodiesRevision();
  }
  if (!body_) return false;
  const Vec3 top = suspensionTop();
  const float length = suspensionDistance_ + radius_;
  PhysicsWorld::QueryFilter filter;
  // The ray uses the collision mask of this object's layer, and skips the wheel's own body so that
  // the vehicle is not taken for ground.
  filter.mask = physics.settings().layerCollisionMasks[static_cast<size_t>(gameObject().layer())];
  filter.hitTriggers = false;
  filter.ignoreBody = body_;
  RaycastHit ray;
  if (!physics.castRay(top, top - transform().up() * length, filter, ray)) return false;
  grounded_ = true;
  hitDistance_ = ray.distance;
  hit_.point = ray.point;
  hit_.normal = ray.normal;
  hit_.collider = ray.collider;
  return true;
}

// dt must be above zero, because the force caps divide by it. The spin advances even when no force
// can be applied, as in the air or on a kinematic body.
void WheelCollider::applyForces(float dt, int sharing) {
  const float inertia = 0.5f * mass_ * radius_ * radius_;
  // Spin from the motor, then the brake (which never reverses it), then damping.
  angularVelocity_ += motorTorque_ / inertia * dt;
  // Largest speed change the brake can make this step: with mass 20 and radius 0.5 the inertia is
  // 2.5, so 50 N m over 0.02 s removes 0.4 rad/s, and a slower wheel stops at zero.
  const float brake = brakeTorque_ / inertia * dt;
  angularVelocity_ =
      std::abs(angularVelocity_) <= brake ? 0.0f : angularVelocity_ - std::copysign(brake, angularVelocity_);
  // The factor is capped at 1, so strong damping stops the wheel instead of reversing it.
  angularVelocity_ -= angularVelocity_ * std::min(1.0f, wheelDampingRate_ / inertia * dt);

  if (grounded_ && body_ && body_->physicsRecord() && !body_->isKinematic()) {
    Rigidbody& body = *body_;
    btRigidBody& bullet = *body.physicsRecord()->body;
    const Vec3 up = transform().up();
    const Vec3 n = hit_.normal;
    const Vec3 heading = math::AngleAxis(steerAngle_, up) * transform().forward();
    Vec3 forward = math::Normalized(math::ProjectOnPlane(heading, n));
    // A heading parallel to the ground normal projects to zero, so the unsteered forward axis is
    // tried instead.
    if (forward == Vec3(0.0f)) forward = math::Normalized(math::ProjectOnPlane(transform().forward(), n));
    const Vec3 sideways = math::Normalized(math::Cross(n, forward));
    hit_.forwardDir = forward;
    hit_.sidewaysDir = sideways;

    const Vec3 contact = hit_.point;
    Rigidbody* ground = hit_.collider ? hit_.collider->attachedRigidbody() : nullptr;
    Vec3 relative = body.GetPointVelocity(contact);
    // Slip is measured against the ground's own motion, so a wheel resting on a moving body sees
    // no false slip.
    if (ground && ground->physicsRecord()) relative -= ground->GetPointVelocity(contact);
    const float share = static_cast<float>(std::max(sharing, 1));
    // Velocity change at the contact per unit impulse along dir. Multiplying by the number of
    // grounded wheels splits the caps between them: with four, each may cancel a quarter of the
    // speed, so together they do not overshoot.
    auto inverseMassAlong = [&](const Vec3& dir) {
      return bullet.computeImpulseDenominator(bullet::ToBt(contact), bullet::ToBt(dir)) * share;
    };

    // Suspension: spring toward the rest point, damper capped so it cannot
    // reverse the compression speed within the step.
    const float extension = math::Clamp(hitDistance_ - radius_, 0.0f, suspensionDistance_);
    const float compressionSpeed = -math::Dot(relative, up);
    // With the default travel 0.3 and target 0.5 the rest extension is 0.15 m; compressed to 0.05
    // m, a spring of 35000 pushes with 3500 N.
    const float spring =
        suspensionSpring_.spring * (suspensionSpring_.targetPosition * suspensionDistance_ - extension);
    const float damperLimit = std::abs(compressionSpeed) / (dt * inverseMassAlong(up));
    const float damper = math::Clamp(suspensionSpring_.damper * compressionSpeed, -damperLimit, damperLimit);
    // The floor at zero keeps a fast-extending suspension from pulling the body down.
    const float load = std::max(spring + damper, 0.0f);

    // Tyre: slip-curve forces, each capped at what stops its slip this step.
    const float vLong = math::Dot(relative, forward);
    const float vLat = math::Dot(relative, sideways);
    const float surface = angularVelocity_ * radius_;
    const float slipSpeed = surface - vLong;
    // A locked wheel sliding at 10 m/s gives (0 - 10) / 10 = -1.
    hit_.forwardSlip = slipSpeed / std::max({std::abs(vLong), std::abs(surface), kMinSpeed});
    hit_.sidewaysSlip = std::atan2(vLat, std::max(std::abs(vLong), kMinSpeed));
    // The longitudinal force takes the sign of the slip, driving the body when the tread outruns
    // the ground and braking it when slower; the lateral force opposes the sideways motion.
    float fLong = std::copysign(forwardFriction_.Evaluate(hit_.forwardSlip) * load, slipSpeed);
    float fLat = -std::copysign(sidewaysFriction_.Evaluate(hit_.sidewaysSlip) * load, vLat);
    const float grip = std::max(forwardFriction_.extremumValue * forwardFriction_.stiffness,
                                sidewaysFriction_.extremumValue * sidewaysFriction_.stiffness) *
                       load;
    const float total = std::sqrt(fLong * fLong + fLat * fLat);
    // Both parts shrink by one factor, which keeps the force direction: 1000 N each way under a
    // 1000 N grip become about 707 N each.
    if (total > grip && total > 0) {
      fLong *= grip / total;
      fLat *= grip / total;
    }
    // The longitudinal force changes the spin as well as the body's speed, so its cap counts the
    // wheel's inertia too; the lateral cap involves the body alone.
    const float longLimit = std::abs(slipSpeed) / (dt * (radius_ * radius_ / inertia + inverseMassAlong(forward)));
    const float latLimit = std::abs(vLat) / (dt * inverseMassAlong(sideways));
    fLong = math::Clamp(fLong, -longLimit, longLimit);
    fLat = math::Clamp(fLat, -latLimit, latLimit);

    const Vec3 force = up * load + forward * fLong + sideways * fLat;
    body.AddForceAtPosition(force, contact, ForceMode::Force);
    // Dynamic ground receives the opposite force at the same point.
    if (ground && ground->physicsRecord()) ground->AddForceAtPosition(-force, contact, ForceMode::Force);
    // The tyre force acts back on the spin, which must happen before the angle is integrated
    // below.
    angularVelocity_ -= fLong * radius_ / inertia * dt;
    hit_.force = load;
  }
  spinAngle_ = math::WrapAngle360(spinAngle_ + angularVelocity_ * dt * math::kRad2Deg);
}

}  // namespace engine
