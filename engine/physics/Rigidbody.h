#pragma once
// A simulated body. Its colliders are the enabled, non-trigger colliders on
// its object and on descendants that have no nearer body; together they form
// its compound shape, and give it its centre of mass and inertia (uniform
// density) unless those are set.
//
// Transform and body: before each fixed step a dynamic body whose transform
// was moved by code is teleported there (so setting position or rotation in
// FixedUpdate takes effect in that step); after the step the transform takes
// the simulated pose, parents before children. A kinematic body follows its
// transform (MovePosition/MoveRotation write it), pushing dynamic bodies on
// its way, and is pushed by nothing.
//
// Forces accumulate and are applied at the next step in the mode given (see
// ForceMode). Velocity changes made directly take effect at once. Changing
// isKinematic or constraints takes effect from the next step.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidbodyTypes.h"

namespace engine {

struct BodyRecord;
class Collider;

class Rigidbody : public Component {
 public:
  explicit Rigidbody(GameObject& owner);
  ~Rigidbody() override;

  // ---- Mass and damping ----
  float mass() const { return mass_; }
  void setMass(float mass);  // clamped to at least 1e-7
  // Linear and angular drag: each step v *= 1 / (1 + drag * dt).
  float drag() const { return drag_; }
  void setDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    settingsChanged();
  }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    settingsChanged();
  }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const { return HasAny(constraints_, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool freeze);

  // ---- Centre of mass and inertia ----
  // In the object's local axes, from its origin, in metres (unscaled).
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  // Back to the automatic centre from the colliders.
  void ResetCenterOfMass();
  // Whether the centre of mass follows the colliders (until set).
  bool automaticCenterOfMass() const { return autoCenterOfMass_; }
  Vec3 worldCenterOfMass() const;
  // Principal moments (kg m^2) about the centre of mass, along the axes of
  // inertiaTensorRotation (object local).
  Vec3 inertiaTensor() const;
  void setInertiaTensor(const Vec3& principalMoments);
  Quat inertiaTensorRotation() const;
  void setInertiaTensorRotation(const Quat& rotation);
  void ResetInertiaTensor();
  // Whether the inertia follows the colliders (until set).
  bool automaticInertiaTensor() const { return autoInertia_; }

  // ---- Motion ----
  Vec3 velocity() const;
  void setVelocity(const Vec3& velocity);
  // Radians per second, world axes.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& angularVelocity);
  // Default 7 rad/s; math::kInfinity removes the limit.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = limit < 0 ? 0 : limit;
    settingsChanged();
  }
  // Velocity of a world point moving with the body.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

  // ---- Pose ----
  // The object's pose (its transform origin, not the centre of mass).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports (a kinematic body gets no velocity from it).
  void setPosition(const Vec3& position);
  void setRotation(const Quat& rotation);
  // Moves toward the pose during the next step: a kinematic body sweeps
  // there with the matching velocity, a dynamic one is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // ---- Forces (world axes unless "Relative": the body's local axes) ----
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // A force at a world point also turns the body about its centre of mass.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // ---- Solver and sleeping ----
  // Iterations of this body's joints (the world default until set).
  int solverIterations() const;
  void setSolverIterations(int iterations);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void setCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void setInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The colliders of the compound shape, in child order.
  const std::vector<Collider*>& colliders() const;

  // The physics system's record of this body while it is simulated, else null.
  BodyRecord* physicsRecord() const { return record_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Hands a changed setting to the physics system's copy of it.
  void settingsChanged();
  // World-space inertia tensor applied to a vector (torque for an angular acceleration).
  Vec3 applyWorldInertia(const Vec3& angular) const;

  // Settings
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  int solverIterations_ = 0;  // 0: the world default
  bool autoCenterOfMass_ = true;
  bool autoInertia_ = true;
  Vec3 centerOfMass_{0, 0, 0};  // used when not automatic
  Vec3 inertia_{1, 1, 1};
  Quat inertiaRotation_{1, 0, 0, 0};
  // Velocities given while not simulated, taken when the body joins.
  Vec3 pendingVelocity_{0, 0, 0};
  Vec3 pendingAngularVelocity_{0, 0, 0};

  BodyRecord* record_ = nullptr;  // owned by the physics system
};

}  // namespace engine
