/*
 * Keeps a body's settings and hands changes, velocities and forces to its simulation record,
 * through which the Bullet body is reached. The record exists only while the body is simulated, so
 * a null record_ decides most paths: settings stay in the fields, velocities wait in the pending
 * pair, and forces are dropped. With a record, setters notify its physics world, velocities go
 * straight to the Bullet body, and forces add up in the record for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody(GameObject& owner) : Component(owner) {}

Rigidbody::~Rigidbody() {
  if (record_) record_->physics->removeBody(*this);
}

void Rigidbody::OnEnable() {
  world().system<PhysicsWorld>().addBody(*this, record_);
  // Cleared only after addBody, which takes these velocities; left in place they would be applied
  // again the next time the body is enabled.
  if (record_) pendingVelocity_ = pendingAngularVelocity_ = Vec3(0.0f);
}

void Rigidbody::OnDisable() {
  if (record_) record_->physics->removeBody(*this);
}

// ---------------------------------------------------------------- settings

void Rigidbody::setMass(float mass) {
  // Clamped before the comparison, so a repeated setMass(0) compares 1e-7 with 1e-7 and returns
  // early. The mass also stays above zero for the divisions by it.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  if (record_) record_->physics->massSettingsChanged(*this);
}

void Rigidbody::setUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (record_) record_->physics->gravityFlagChanged(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (record_) record_->kinematicDirty = true;
  settingsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  settingsChanged();
}

// Works on the three rotation bits together and leaves the position bits alone. With
// FreezePositionY and FreezeRotationX set (4 + 16 = 20), freezing gives 116 and unfreezing gives
// 4, so an axis frozen on its own is released too.
void Rigidbody::setFreezeRotation(bool freeze) {
  const auto rotation = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  const auto bits = static_cast<uint32_t>(constraints_);
  constraints_ = static_cast<RigidbodyConstraints>(freeze ? bits | rotation : bits & ~rotation);
  settingsChanged();
}

void Rigidbody::settingsChanged() {
  if (record_) record_->physics->bodySettingsChanged(*this);
}

// The automatic value lives in the record; without one this falls back to the last centre set, or
// zero, even in automatic mode.
Vec3 Rigidbody::centerOfMass() const { return autoCenterOfMass_ && record_ ? record_->centerOfMass : centerOfMass_; }

Vec3 Rigidbody::inertiaTensor() const { return autoInertia_ && record_ ? record_->inertia : inertia_; }

Quat Rigidbody::inertiaTensorRotation() const {
  return autoInertia_ && record_ ? record_->inertiaRotation : inertiaRotation_;
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  // While automatic, even a value equal to the stored one must go through, because it switches the
  // automatic centre off.
  if (!autoCenterOfMass_ && local == centerOfMass_) return;
  autoCenterOfMass_ = false;
  centerOfMass_ = local;
  if (record_) record_->physics->massSettingsChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
  autoCenterOfMass_ = true;
  if (record_) record_->physics->massSettingsChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  const Transform& t = transform();
  // The local centre is in unscaled metres, so it is rotated and moved but not scaled.
  return t.position() + t.rotation() * centerOfMass();
}

// One flag covers both moments and axes, so setting either makes both manual. The half not given
// is copied from the record first; otherwise it would jump to the stored default.
void Rigidbody::setInertiaTensor(const Vec3& principalMoments) {
  autoInertia_ = false;
  inertia_ = glm::max(principalMoments, Vec3(1e-7f));
  if (record_) {
    inertiaRotation_ = record_->inertiaRotation;  // the axes stay until set
    record_->physics->massSettingsChanged(*this);
  }
}

void Rigidbody::setInertiaTensorRotation(const Quat& rotation) {
  // Must run before the flag is cleared, since the flag tells whether the record's moments are the
  // ones in use.
  if (autoInertia_ && record_) inertia_ = record_->inertia;  // the moments stay until set
  autoInertia_ = false;
  inertiaRotation_ = math::Normalize(rotation);
  if (record_) record_->physics->massSettingsChanged(*this);
}

void Rigidbody::ResetInertiaTensor() {
  autoInertia_ = true;
  if (record_) record_->physics->massSettingsChanged(*this);
}

int Rigidbody::solverIterations() const {
  if (solverIterations_ > 0) return solverIterations_;
  const PhysicsWorld* physics = record_ ? record_->physics : world().findSystem<PhysicsWorld>();
  return physics ? physics->settings().defaultSolverIterations : PhysicsSettings{}.defaultSolverIterations;
}

void Rigidbody::setSolverIterations(int iterations) { solverIterations_ = std::max(iterations, 1); }

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
  if (mode == collisionDetection_) return;
  collisionDetection_ = mode;
  if (record_) record_->physics->collisionDetectionChanged(*this);
}

const std::vector<Collider*>& Rigidbody::colliders() const {
  // Gives callers a reference that outlives the call when there is no record.
  static const std::vector<Collider*> kNone;
  return record_ ? record_->colliders : kNone;
}

// ---------------------------------------------------------------- motion

Vec3 Rigidbody::velocity() const {
  return record_ ? bullet::FromBt(record_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& velocity) {
  if (!record_) {
    pendingVelocity_ = velocity;
  } else if (!record_->body->isKinematicObject()) {
    record_->body->setLinearVelocity(bullet::ToBt(velocity));
    record_->body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return record_ ? bullet::FromBt(record_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
  if (!record_) {
    pendingAngularVelocity_ = angularVelocity;
  } else if (!record_->body->isKinematicObject()) {
    record_->body->setAngularVelocity(bullet::ToBt(angularVelocity));
    record_->body->activate(true);
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Adds the turning part, angular velocity cross the arm from the centre of mass: turning at (0,
  // 0, 2) with an arm of (3, 0, 0) adds (0, 6, 0).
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
  // This flag is what sets a teleport apart from MovePosition, which writes only the transform and
  // so lets a kinematic body sweep there.
  if (record_) record_->teleportKinematic = true;
  settingsChanged();
}

void Rigidbody::setRotation(const Quat& rotation) {
  transform().setRotation(rotation);
  if (record_) record_->teleportKinematic = true;
  settingsChanged();
}

void Rigidbody::MovePosition(const Vec3& position) { transform().setPosition(position); }

void Rigidbody::MoveRotation(const Quat& rotation) { transform().setRotation(rotation); }

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!record_ || isKinematic_) return;
  BodyRecord& r = *record_;
  r.physics->forcesPending(r);
  switch (mode) {
    case ForceMode::Force:
      r.force += force;
      break;
    case ForceMode::Acceleration:
      // Scaled by mass to cancel the later division: an acceleration of 3 on a mass of 2 is stored
      // as a force of 6.
      r.force += force * mass_;
      break;
    case ForceMode::Impulse:
      r.impulse += force;
      break;
    case ForceMode::VelocityChange:
      r.impulse += force * mass_;
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(transform().rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // Repeated from AddForce because the torque is written to the record directly below.
  if (!record_ || isKinematic_) return;
  AddForce(force, mode);
  // The same force through the centre of mass plus the couple it makes.
  const Vec3 couple = math::Cross(worldPoint - worldCenterOfMass(), force);
  // The mass-independent modes scale the couple by mass, not inertia, since the force at the point
  // is really mass times the argument. That is why this does not go through AddTorque. A push of
  // (0, 10, 0) at arm (2, 0, 0) makes a couple of 20 about z, or 60 for a mass of 3.
  const bool massScaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const Vec3 torque = massScaled ? couple * mass_ : couple;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    record_->torque += torque;
  } else {
    record_->angularImpulse += torque;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!record_ || isKinematic_) return;
  BodyRecord& r = *record_;
  r.physics->forcesPending(r);
  switch (mode) {
    case ForceMode::Force:
      r.torque += torque;
      break;
    case ForceMode::Acceleration:
      // Multiplying by the inertia tensor cancels the later division by it, leaving the requested
      // angular acceleration.
      r.torque += applyWorldInertia(torque);
      break;
    case ForceMode::Impulse:
      r.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      r.angularImpulse += applyWorldInertia(torque);
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  AddTorque(transform().rotation() * torque, mode);
}

Vec3 Rigidbody::applyWorldInertia(const Vec3& angular) const {
  // Takes principal axes to world axes. The vector is turned into the principal frame, scaled
  // there per axis and turned back; with moments (1, 2, 4) and no rotation, (0, 0, 3) becomes (0,
  // 0, 12).
  const Quat principal = math::Normalize(transform().rotation() * inertiaTensorRotation());
  return principal * (inertiaTensor() * (math::Inverse(principal) * angular));
}

// ---------------------------------------------------------------- sleeping

bool Rigidbody::IsSleeping() const { return record_ && record_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  if (!record_ || record_->body->isKinematicObject()) return;
  btRigidBody& body = *record_->body;
  // Velocities are zeroed so the body does not resume its old motion when woken.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (record_) record_->body->activate(true);
}

}  // namespace engine
