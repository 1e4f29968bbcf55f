#pragma once
// A six-axis joint between the body on its object and a connected body (or
// the world). Each axis of the joint frame is locked, limited or free; drives
// pull toward target positions and rotations as spring-dampers solved with
// the constraints (stiff drives stay stable). Every setting may change at any
// time, the axis and the connected body included: a new connected body takes
// a new rest pose, a new axis keeps the rest pose.
//
// Approximations: linear limits are per axis (a box, not a sphere); angular
// y is limited to +/-90 degrees; the slerp drive pulls along the shortest arc
// through the joint's three angular axes; projection moves this body back
// onto its locked linear axes (and its rotation when all three angular axes
// are locked) once the error exceeds the projection distance (angle), and
// keeps velocities; contact distances and preprocessing have no effect.
// A joint whose object has no simulated body, or whose connected body is not
// simulated (destroyed or disabled), holds nothing until that changes.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/JointTypes.h"

class btGeneric6DofSpring2Constraint;
class btRigidBody;
class btTransform;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class ConfigurableJoint : public Component {
 public:
  explicit ConfigurableJoint(GameObject& owner);
  ~ConfigurableJoint() override;

  ConfigurableJointSettings& settings() { return settings_; }
  const ConfigurableJointSettings& settings() const { return settings_; }

  // Null connects to the world.
  Rigidbody* connectedBody() const { return connected_.get(); }
  void setConnectedBody(Rigidbody* body);

  // Whether the joint constrains its body at present.
  bool isActive() const { return constraint_ != nullptr; }

  // ---- Driven by the physics system ----
  // Before the solver: (re)builds the constraint, its frames, limits and drives.
  void preStep(float dt);
  // After the step: projection.
  void postStep();
  // Lets the bodies go (the constraint is built again when they are back).
  void release();
  bool uses(const Rigidbody& body) const { return &body == builtBody_ || &body == builtConnected_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void build(Rigidbody& body, Rigidbody* connected, bool newRest);
  // The joint frame in this body's and in the connected body's centre-of-mass frames.
  void frames(btTransform& inBody, btTransform& inConnected) const;
  void applyFrames();
  void applyLimits();
  void applyDrives(float dt);
  btRigidBody& bulletA() const;
  btRigidBody& bulletB() const;

  ConfigurableJointSettings settings_;
  Handle<Rigidbody> connected_;
  bool connectedAssigned_ = false;

  // Runtime state
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
  Rigidbody* builtBody_ = nullptr;
  Rigidbody* builtConnected_ = nullptr;
  int builtBodyRevision_ = -1;
  int builtConnectedRevision_ = -1;
  ConfigurableJointSettings applied_;  // the settings the constraint was built with
  Quat restRelative_{1, 0, 0, 0};      // this body's rotation in the connected frame at rest
  bool restCaptured_ = false;
  int64_t restBodyId_ = 0;  // the bodies the rest pose belongs to (0: the world)
  int64_t restConnectedId_ = 0;
  bool warnedNoBody_ = false;
};

}  // namespace engine
