/*
 * Keeps a body's settings and passes changes on to the physics world or the Bullet body, where one
 * exists. Enabling hands the body to PhysicsWorld, and disabling or destruction takes it out
 * again. Velocities go straight to Bullet or wait in pending fields, while forces and torques are
 * only summed, in world axes, into two continuous and two instant accumulators. Pose calls write
 * the transform alone.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// owner_ holds the address of colliders_, so later changes to the list show through it without
// another update.
Rigidbody::Rigidbody(GameObject& owner) : Component(owner) {
  owner_.body = this;
  owner_.children = &colliders_;
  owner_.bodyLike = true;
}

Rigidbody::~Rigidbody() {
  // Runs before the members are destroyed, so body_, shape_ and colliders_ are still intact during
  // the removal.
  if (physics_) physics_->removeBody(*this);
}

void Rigidbody::OnEnable() { world().system<PhysicsWorld>().addBody(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->removeBody(*this);
}

// ---------------------------------------------------------------- settings

void Rigidbody::setMass(float mass) {
  // Bullet treats zero mass as static, hence the floor. Clamping before the comparison makes a
  // repeated 0 count as unchanged.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  massChanged();
}

void Rigidbody::setUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (physics_) physics_->gravityFlagChanged(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Only marks the change. AddForce goes by the new isKinematic_ at once, while setVelocity and
  // Sleep ask Bullet's own flag, which this setter leaves alone.
  kinematicDirty_ = true;
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }

void Rigidbody::setFreezeRotation(bool freeze) {
  const auto rotation = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  const auto bits = static_cast<uint32_t>(constraints_);
  // Touches only the three rotation bits (112 together). With FreezePositionY (4) set, freezing
  // gives 116 and unfreezing gives 4 again; unfreezing also clears an axis that was frozen singly.
  constraints_ = static_cast<RigidbodyConstraints>(freeze ? bits | rotation : bits & ~rotation);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  // In automatic mode an equal value still has to go through, because it pins the centre from then
  // on.
  if (!autoCenterOfMass_ && local == centerOfMass_) return;
  autoCenterOfMass_ = false;
  centerOfMass_ = local;
  massChanged();
}

void Rigidbody::ResetCenterOfMass() {
  autoCenterOfMass_ = true;
  massChanged();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  const Transform& t = transform();
  // The centre is unscaled, so only rotation and position apply, not the transform's scale.
  return t.position() + t.rotation() * centerOfMass_;
}

void Rigidbody::setInertiaTensor(const Vec3& principalMoments) {
  autoInertia_ = false;
  inertia_ = glm::max(principalMoments, Vec3(1e-7f));
  massChanged();
}

void Rigidbody::setInertiaTensorRotation(const Quat& rotation) {
  // One flag covers both the moments and their axes, so setting either one ends automatic mode for
  // both.
  autoInertia_ = false;
  inertiaRotation_ = math::Normalize(rotation);
  massChanged();
}

void Rigidbody::ResetInertiaTensor() {
  autoInertia_ = true;
  massChanged();
}

void Rigidbody::massChanged() {
  if (physics_ && body_) physics_->rebuildBody(*this, false);
}

int Rigidbody::solverIterations() const {
  if (solverIterations_ > 0) return solverIterations_;
  // A body not yet in a world looks for an existing PhysicsWorld; if there is none, the default of
  // a fresh PhysicsSettings answers.
  const PhysicsWorld* physics = physics_ ? physics_ : world().findSystem<PhysicsWorld>();
  return physics ? physics->settings().defaultSolverIterations : PhysicsSettings{}.defaultSolverIterations;
}

// At least 1, since a stored 0 means "not set" in solverIterations().
void Rigidbody::setSolverIterations(int iterations) { solverIterations_ = std::max(iterations, 1); }

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
  if (mode == collisionDetection_) return;
  collisionDetection_ = mode;
  if (physics_) physics_->collisionDetectionChanged(*this);
}

// ---------------------------------------------------------------- motion

Vec3 Rigidbody::velocity() const { return body_ ? bullet::FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(const Vec3& velocity) {
  if (!body_) {
    pendingVelocity_ = velocity;
  } else if (!body_->isKinematicObject()) {
    body_->setLinearVelocity(bullet::ToBt(velocity));
    // A sleeping body would not move with its new velocity, so it is woken too. On a kinematic
    // body the whole call is ignored.
    body_->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? bullet::FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
  if (!body_) {
    pendingAngularVelocity_ = angularVelocity;
  } else if (!body_->isKinematicObject()) {
    body_->setAngularVelocity(bullet::ToBt(angularVelocity));
    body_->activate(true);
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Bullet's linear velocity is that of the centre of mass, so the arm starts there. At rest but
  // turning at (0, 2, 0), a point 3 m along x moves at (0, 0, -6).
  return velocity() + math::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

// ---------------------------------------------------------------- pose

Vec3 Rigidbody::position() const { return transform().position(); }

Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::setPosition(const Vec3& position) {
  transform().setPosition(position);
  // This flag is the only difference from MovePosition, which writes the transform in the same
  // way.
  teleportKinematic_ = true;
}

void Rigidbody::setRotation(const Quat& rotation) {
  transform().setRotation(rotation);
  teleportKinematic_ = true;
}

void Rigidbody::MovePosition(const Vec3& position) { transform().setPosition(position); }

void Rigidbody::MoveRotation(const Quat& rotation) { transform().setRotation(rotation); }

void Rigidbody::comWorldPose(const Vec3& position, const Quat& rotation, Vec3& comPosition, Quat& comRotation) const {
  comPosition = position + rotation * centerOfMass_;
  // Bullet keeps inertia as a diagonal in the body's own axes, so its frame must be turned onto
  // the principal axes.
  comRotation = math::Normalize(rotation * inertiaRotation_);
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // Without a body the force is dropped, not held for later as a velocity would be.
  if (!body_ || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Scaling by the mass cancels the later division by it: 3 m/s² on 2 kg adds 6 N.
      force_ += force * mass_;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      impulse_ += force * mass_;
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(transform().rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // Repeated from AddForce, whose early return would not keep the torque below from piling up.
  if (!body_ || isKinematic_) return;
  AddForce(force, mode);
  // The same force through the centre of mass plus the couple it makes.
  const Vec3 couple = math::Cross(worldPoint - worldCenterOfMass(), force);
  // AddForce scales by mass itself, but the couple was made from the unscaled argument. With mass
  // 2, arm (1, 0, 0) and acceleration (0, 3, 0), the couple (0, 0, 3) becomes (0, 0, 6). Mass is
  // the right factor here, not inertia, as the argument is linear.
  const bool massScaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const Vec3 torque = massScaled ? couple * mass_ : couple;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    torque_ += torque;
  } else {
    angularImpulse_ += torque;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      torque_ += applyWorldInertia(torque);
      break;
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      angularImpulse_ += applyWorldInertia(torque);
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  AddTorque(transform().rotation() * torque, mode);
}

Vec3 Rigidbody::applyWorldInertia(const Vec3& angular) const {
  const Quat principal = math::Normalize(transform().rotation() * inertiaRotation_);
  // Turns the vector into the principal axes, scales each component by its moment, and turns it
  // back. With moments (1, 2, 3) and aligned axes, (0, 4, 0) gives (0, 8, 0).
  return principal * (inertia_ * (math::Inverse(principal) * angular));
}

// ---------------------------------------------------------------- sleeping

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  if (!body_ || body_->isKinematicObject()) return;
  // Velocities are cleared first so that the body does not resume its old motion on waking.
  // Accumulated forces are left as they are.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

}  // namespace engine
