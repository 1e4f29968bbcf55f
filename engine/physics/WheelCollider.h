#pragma once
// A ray-cast suspension wheel on the nearest body up its hierarchy. Each
// fixed step a ray goes down the object's -up axis from the suspension top
// (the object position plus `center`) over the suspension travel plus the
// radius. On ground, the spring-damper pushes the body up at the contact and
// the tyre force follows the slip (see below); off ground the wheel spins
// freely.
//
// Tyre model: the wheel spins with its own inertia (mass * radius^2 / 2)
// under motor and brake torque. The forward force follows the forward
// friction curve of the slip ratio and the sideways force follows the
// sideways curve of the slip angle, both times the suspension load, scaled
// down together when their sum exceeds the larger curve maximum times the
// load; each force is also capped at what would stop the slip within the
// step, which keeps the model stable at low speed.

#include "engine/core/Behaviour.h"
#include "engine/physics/WheelTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public Behaviour {
 public:
  explicit WheelCollider(GameObject& owner);
  ~WheelCollider() override;

  // ---- Settings ----
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& center) { center_ = center; }
  float radius() const { return radius_; }
  void setRadius(float radius) { radius_ = radius > 1e-3f ? radius : 1e-3f; }
  float mass() const { return mass_; }
  void setMass(float mass) { mass_ = mass > 1e-3f ? mass : 1e-3f; }
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float distance) { suspensionDistance_ = distance > 0 ? distance : 0; }
  const JointSpring& suspensionSpring() const { return suspensionSpring_; }
  void setSuspensionSpring(const JointSpring& spring) { suspensionSpring_ = spring; }
  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void setForwardFriction(const WheelFrictionCurve& curve) { forwardFriction_ = curve; }
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void setSidewaysFriction(const WheelFrictionCurve& curve) { sidewaysFriction_ = curve; }
  // Angular damping of the free-spinning wheel (N m s).
  float wheelDampingRate() const { return wheelDampingRate_; }
  void setWheelDampingRate(float rate) { wheelDampingRate_ = rate > 0 ? rate : 0; }

  // ---- Inputs (N m; degrees about the object's up axis) ----
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float torque) { motorTorque_ = torque; }
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float torque) { brakeTorque_ = torque > 0 ? torque : 0; }
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees) { steerAngle_ = degrees; }

  // ---- State after the last step ----
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  // The ground contact of the last step; false in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // World pose of the wheel: centre on the suspension, steered and spun.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  Rigidbody* attachedRigidbody() const;

  // ---- Driven by the physics system each step ----
  // Finds the wheel's body and casts the suspension ray; returns whether
  // the wheel touches ground.
  bool probe(PhysicsWorld& physics);
  // Suspension and tyre forces for this step; `sharing` wheels of the body are grounded.
  void applyForces(float dt, int sharing);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 suspensionTop() const;

  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float mass_ = 20.0f;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_{35000.0f, 4500.0f, 0.5f};
  WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float wheelDampingRate_ = 0.25f;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float steerAngle_ = 0;

  // Runtime state
  PhysicsWorld* physics_ = nullptr;  // while registered
  Rigidbody* body_ = nullptr;        // found again whenever bodies come or go
  int bodiesRevision_ = -1;
  bool grounded_ = false;
  WheelHit hit_;
  float hitDistance_ = 0;      // along the ray
  float compression_ = 0;      // metres from full extension
  float angularVelocity_ = 0;  // rad/s, positive rolls forward
  float spinAngle_ = 0;        // degrees
};

}  // namespace engine
