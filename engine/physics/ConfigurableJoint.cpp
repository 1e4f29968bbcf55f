/*
 * Holds a body to another body, or to the world, with a Bullet six-axis constraint that follows
 * settings_. Once the joint is registered, preStep compares settings_ with applied_, then rebuilds
 * the constraint or refreshes just its frames or limits, and finally recomputes the drive motors
 * from the current pose. postStep pulls the body back where locked axes have drifted. build sets
 * constraint_, builtBody_ and builtConnected_ and release clears them, so the helpers that use
 * them may run only in between.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Bumped when the body's centre-of-mass frame moves in its object.
int Revision(const Rigidbody& body) { return body.physicsRecord() ? body.physicsRecord()->comRevision : -1; }

// Angular y is the middle angle of the XYZ Euler order, which degenerates at 90 degrees, so its
// limit stops just short of that.
constexpr float kMaxAngularY = 89.9f * math::kDeg2Rad;

// The joint frame: x along `axis`, z = x cross secondary, y = z cross x.
Quat AxisFrame(Vec3 x, const Vec3& secondary) {
  x = math::Normalized(x);
  if (x == Vec3(0.0f)) x = math::kRight;
  Vec3 z = math::Cross(x, secondary);
  // A secondary axis parallel to x gives a zero cross product and no usable z. Up replaces it, or
  // forward when x itself is nearly vertical, so that the second cross product cannot vanish too.
  if (math::SqrMagnitude(z) < 1e-12f) z = math::Cross(x, std::abs(x.y) < 0.9f ? math::kUp : math::kForward);
  z = math::Normalized(z);
  const Vec3 y = math::Cross(z, x);
  return math::Normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// Maps an angle to the range from -pi up to, but not including, pi, so that a drive turns the
// short way: 350 degrees becomes (350 + 180) mod 360 - 180 = -10. fmod keeps the sign of its
// input, hence the correction for negative values.
float WrapAngle(float radians) {
  radians = std::fmod(radians + math::kPi, 2.0f * math::kPi);
  if (radians < 0) radians += 2.0f * math::kPi;
  return radians - math::kPi;
}

// Springs and dampers acting on one axis, combined: the drive and, beyond a
// soft limit, the limit's spring.
struct AxisSpring {
  float stiffness = 0;
  float damping = 0;
  float pull = 0;  // sum of stiffness * (target - position)
  float push = 0;  // sum of damping * target velocity
  float maxForce = std::numeric_limits<float>::max();

  // Must hold before rate is called, since with neither stiffness nor damping the division there
  // would be by zero.
  bool active() const { return stiffness > 0 || damping > 0; }
  void addDrive(const JointDrive& drive, float error, float targetVelocity) {
    if (drive.positionSpring <= 0 && drive.positionDamper <= 0) return;
    add(std::max(drive.positionSpring, 0.0f), std::max(drive.positionDamper, 0.0f), error, targetVelocity);
    maxForce = drive.maximumForce;
  }
  void addLimit(const SoftJointLimitSpring& spring, float error) {
    add(spring.spring, std::max(spring.damper, 0.0f), error, 0);
    // A motor row has a single cap, so beyond a soft limit it is lifted for drive and limit spring
    // together. This relies on addLimit being called after addDrive, which would set the cap
    // again.
    maxForce = std::numeric_limits<float>::max();
  }
  // The rate the axis should move at this step, solved implicitly.
  float rate(float dt) const { return (pull + push) / (dt * stiffness + damping); }

 private:
  // Springs acting in parallel add up, which lets a drive and a limit spring share one motor row.
  // The rate is then the velocity at which their combined force is zero at the end of the step.
  void add(float k, float c, float error, float targetVelocity) {
    stiffness += k;
    damping += c;
    pull += k * error;
    push += c * targetVelocity;
  }
};

float AngularInverseMass(const btRigidBody& body, const btVector3& axis) {
  return axis.dot(body.getInvInertiaTensorWorld() * axis);
}

// Velocity gained along the axis per unit of impulse applied at the arm: the body's own inverse
// mass plus the share that comes from spinning it. With inverse mass 0.5, a perpendicular arm of 1
// and inverse inertia 2, the result is 2.5.
float LinearInverseMass(const btRigidBody& body, const btVector3& arm, const btVector3& axis) {
  const btVector3 lever = arm.cross(axis);
  return body.getInvMass() + lever.dot(body.getInvInertiaTensorWorld() * lever);
}

}  // namespace

ConfigurableJoint::ConfigurableJoint(GameObject& owner) : Component(owner) {}

ConfigurableJoint::~ConfigurableJoint() {
  if (physics_) physics_->removeJoint(*this);
}

// physics_ is handed over for the physics system to fill in; no code in this class assigns it.
void ConfigurableJoint::OnEnable() { world().system<PhysicsWorld>().addJoint(*this, physics_); }

void ConfigurableJoint::OnDisable() {
  if (physics_) physics_->removeJoint(*this);
}

void ConfigurableJoint::setConnectedBody(Rigidbody* body) {
  connected_.reset(body);
  // Remembers that a body was asked for, so that preStep can tell a connected body that has gone,
  // where the joint waits, from a deliberate null, which means the world.
  connectedAssigned_ = body != nullptr;
}

void ConfigurableJoint::release() {
  // The Bullet world refers to the constraint by plain pointer, so it has to be taken out there
  // before it is freed.
  if (constraint_ && physics_) physics_->removeConstraint(*constraint_);
  constraint_.reset();
  builtBody_ = nullptr;
  builtConnected_ = nullptr;
}

btRigidBody& ConfigurableJoint::bulletA() const { return constraint_->getRigidBodyA(); }

btRigidBody& ConfigurableJoint::bulletB() const { return constraint_->getRigidBodyB(); }

// ---------------------------------------------------------------- building

void ConfigurableJoint::preStep(float dt) {
  // builtBody_ is a plain pointer, so release must have run before a body in use is destroyed;
  // otherwise this would read a dead object.
  Rigidbody* body = builtBody_ ? builtBody_ : gameObject().GetComponent<Rigidbody>();
  if (!body || !body->physicsRecord()) {
    release();
    if (!warnedNoBody_) {
      world().log().warning("ConfigurableJoint on '" + name() + "' needs a simulated Rigidbody on its object");
      warnedNoBody_ = true;
    }
    return;
  }
  Rigidbody* connected = connected_.get();
  // Falling through with a null body here would pin the joint to the world. A joint connected to
  // its own body also holds nothing.
  if (connectedAssigned_ && (!connected || !connected->physicsRecord() || connected == body)) {
    release();  // waits for its connected body
    return;
  }

  // These changes need a new constraint: the bodies and their order are fixed when it is
  // constructed, and the collision flag is passed when it is added to the world.
  const bool structural = !constraint_ || body != builtBody_ || connected != builtConnected_ ||
                          settings_.swapBodies != applied_.swapBodies ||
                          settings_.enableCollision != applied_.enableCollision;
  if (structural) {
    const int64_t connectedId = connected ? connected->instanceId() : 0;
    // The rest pose survives a rebuild between the same two bodies, for example after one was
    // disabled and enabled again or after swapBodies changed. Ids are compared because a new body
    // could reuse an old one's address.
    const bool newRest = !restCaptured_ || restBodyId_ != body->instanceId() || restConnectedId_ != connectedId;
    build(*body, connected, newRest);
  } else {
    const ConfigurableJointSettings& s = settings_;
    const ConfigurableJointSettings& a = applied_;
    const bool frames = s.anchor != a.anchor || s.connectedAnchor != a.connectedAnchor || s.axis != a.axis ||
                        s.secondaryAxis != a.secondaryAxis || s.configuredInWorldSpace != a.configuredInWorldSpace ||
                        Revision(*body) != builtBodyRevision_ ||
                        (connected && Revision(*connected) != builtConnectedRevision_);
    if (frames) applyFrames();
    const bool limits = s.xMotion != a.xMotion || s.yMotion != a.yMotion || s.zMotion != a.zMotion ||
                        s.angularXMotion != a.angularXMotion || s.angularYMotion != a.angularYMotion ||
                        s.angularZMotion != a.angularZMotion || s.linearLimit != a.linearLimit ||
                        s.linearLimitSpring != a.linearLimitSpring || s.lowAngularXLimit != a.lowAngularXLimit ||
                        s.highAngularXLimit != a.highAngularXLimit || s.angularYLimit != a.angularYLimit ||
                        s.angularZLimit != a.angularZLimit || s.angularXLimitSpring != a.angularXLimitSpring ||
                        s.angularYZLimitSpring != a.angularYZLimitSpring;
    if (limits) applyLimits();
    applied_ = settings_;
  }
  // The more demanding of the two bodies decides: 6 and 20 iterations give 20. It is set again in
  // each step because either body's count may change.
  const int iterations = std::max(body->solverIterations(), connected ? connected->solverIterations() : 0);
  constraint_->setOverrideNumSolverIterations(iterations);
  applyDrives(dt);
}

void ConfigurableJoint::build(Rigidbody& body, Rigidbody* connected, bool newRest) {
  release();
  const Transform& self = body.transform();
  if (newRest) {
    const Quat connectedRotation = connected ? connected->transform().rotation() : math::kIdentity;
    // This body's rotation as seen from the connected one. If they are turned 90 and 30 degrees
    // about the same axis, the rest rotation is 60 degrees.
    restRelative_ = math::Normalize(math::Inverse(connectedRotation) * self.rotation());
    if (settings_.autoConfigureConnectedAnchor) {
      const Vec3 worldAnchor = self.TransformPoint(settings_.anchor);
      // Overwrites the setting itself, in the connected object's local space or in world space.
      // applied_ is copied further down, so the next preStep does not take this for a change made
      // by the user.
      settings_.connectedAnchor = connected ? connected->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    }
    restCaptured_ = true;
    restBodyId_ = body.instanceId();
    restConnectedId_ = connected ? connected->instanceId() : 0;
  }
  // Both pointers must be set before frames is called, which reads the bodies from them.
  builtBody_ = &body;
  builtConnected_ = connected;
  btTransform inBody, inConnected;
  frames(inBody, inConnected);
  btRigidBody& mine = *body.physicsRecord()->body;
  btRigidBody& other = connected ? *connected->physicsRecord()->body : physics_->fixedBody();
  if (settings_.swapBodies) {
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(mine, other, inBody, inConnected, RO_XYZ);
  } else {
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(other, mine, inConnected, inBody, RO_XYZ);
  }
  physics_->addConstraint(*constraint_, settings_.enableCollision);
  builtBodyRevision_ = Revision(body);
  builtConnectedRevision_ = connected ? Revision(*connected) : -1;
  applied_ = settings_;
  applyLimits();
}

void ConfigurableJoint::frames(btTransform& inBody, btTransform& inConnected) const {
  const Rigidbody& body = *builtBody_;
  const Transform& self = body.transform();
  Vec3 axis = settings_.axis;
  Vec3 secondary = settings_.secondaryAxis;
  if (settings_.configuredInWorldSpace) {
    const Quat toLocal = math::Inverse(self.rotation());
    // World axes are turned into the object's space with the rotation the body has at this moment.
    axis = toLocal * axis;
    secondary = toLocal * secondary;
  }
  const Quat frame = AxisFrame(axis, secondary);
  // The physics pose carries no scale, so the anchor is scaled here. Bullet places bodies by their
  // centre of mass, hence the inverse that follows: anchor 0.5 at scale 2 lies at 1.0, and with
  // the centre of mass at 0.25 and no rotation it becomes 0.75.
  const btTransform bodyFrame = ToBt(self.lossyScale() * settings_.anchor, frame);
  inBody = ToBt(body.centerOfMass(), body.inertiaTensorRotation()).inverse() * bodyFrame;
  // Carrying the frame through the rest rotation makes both joint frames coincide in the rest
  // pose, so all joint angles are zero there.
  const Quat connectedFrame = math::Normalize(restRelative_ * frame);
  if (const Rigidbody* connected = builtConnected_) {
    const btTransform objectFrame =
        ToBt(connected->transform().lossyScale() * settings_.connectedAnchor, connectedFrame);
    inConnected = ToBt(connected->centerOfMass(), connected->inertiaTensorRotation()).inverse() * objectFrame;
  } else {
    inConnected = ToBt(settings_.connectedAnchor, connectedFrame);
  }
}

void ConfigurableJoint::applyFrames() {
  btTransform inBody, inConnected;
  frames(inBody, inConnected);
  // The argument order has to match the one used in build. A change of swapBodies never arrives
  // here, because preStep rebuilds for it.
  if (settings_.swapBodies) {
    constraint_->setFrames(inBody, inConnected);
  } else {
    constraint_->setFrames(inConnected, inBody);
  }
  builtBodyRevision_ = Revision(*builtBody_);
  builtConnectedRevision_ = builtConnected_ ? Revision(*builtConnected_) : -1;
}

void ConfigurableJoint::applyLimits() {
  btGeneric6DofSpring2Constraint& c = *constraint_;
  const ConfigurableJointSettings& s = settings_;
  auto set = [&](int axis, ConfigurableJointMotion motion, bool soft, float lo, float hi, float bounce) {
    switch (motion) {
      case ConfigurableJointMotion::Locked:
        // Bullet reads the pair by order: equal values lock the axis, low above high, as in (1,
        // -1), leaves it free, and anything else is a range.
        c.setLimit(axis, 0, 0);
        break;
      case ConfigurableJointMotion::Limited:
        if (soft) {
          c.setLimit(axis, 1, -1);  // the limit spring acts through the drive rows
        } else {
          c.setLimit(axis, lo, hi);
        }
        break;
      case ConfigurableJointMotion::Free:
        c.setLimit(axis, 1, -1);
        break;
    }
    c.setBounce(axis, bounce);
  };
  const ConfigurableJointMotion linear[3] = {s.xMotion, s.yMotion, s.zMotion};
  const bool softLinear = s.linearLimitSpring.spring > 0;
  for (int i = 0; i < 3; ++i) {
    set(i, linear[i], softLinear, -s.linearLimit.limit, s.linearLimit.limit, s.linearLimit.bounciness);
  }
  // Bullet measures angles the other way round: its limits are mirrored.
  set(3, s.angularXMotion, s.angularXLimitSpring.spring > 0, -s.highAngularXLimit.limit * math::kDeg2Rad,
      -s.lowAngularXLimit.limit * math::kDeg2Rad,
      std::max(s.lowAngularXLimit.bounciness, s.highAngularXLimit.bounciness));
  // A limit of 120 degrees becomes 89.9 here, and the sign of the setting is ignored.
  const float y = std::min(std::abs(s.angularYLimit.limit) * math::kDeg2Rad, kMaxAngularY);
  const float z = std::min(std::abs(s.angularZLimit.limit), 180.0f) * math::kDeg2Rad;
  const bool softYZ = s.angularYZLimitSpring.spring > 0;
  set(4, s.angularYMotion, softYZ, -y, y, s.angularYLimit.bounciness);
  set(5, s.angularZMotion, softYZ, -z, z, s.angularZLimit.bounciness);
}

// ---------------------------------------------------------------- drives

void ConfigurableJoint::applyDrives(float dt) {
  btGeneric6DofSpring2Constraint& c = *constraint_;
  const ConfigurableJointSettings& s = settings_;
  // Positions, angles and axes below are cached in the constraint, so they must be refreshed from
  // the bodies' current poses before they are read.
  c.calculateTransforms();
  const btRigidBody& a = bulletA();
  const btRigidBody& b = bulletB();
  const btTransform& frameA = c.getCalculatedTransformA();
  const btTransform& frameB = c.getCalculatedTransformB();

  // A motor row with a velocity target and a compliance is an implicit
  // spring-damper: the solver's cfm is the compliance times the row's mass.
  auto drive = [&](int index, const AxisSpring& spring, float targetVelocity, float inverseMass) {
    // With stiffness 100, damping 10 and a step of 0.02 s, dt * stiffness + damping is 12. An
    // error of 0.1 then asks for a rate of 10 / 12 = 0.83, and the compliance is 1 / (0.02 * 12) =
    // 4.17.
    const float compliance = 1.0f / (dt * (dt * spring.stiffness + spring.damping));
    c.enableMotor(index, true);
    c.setServo(index, false);
    c.setTargetVelocity(index, targetVelocity);
    // The row is capped by impulse per step, so the force is multiplied by dt: 500 at 0.02 s
    // allows 10. Halving the largest float keeps an unlimited drive finite.
    c.setMaxMotorForce(index, std::min(spring.maxForce, std::numeric_limits<float>::max() * 0.5f) * dt);
    c.setParam(BT_CONSTRAINT_CFM, inverseMass > 0 ? compliance / inverseMass : 0.0f, index);
  };

  // Linear axes: Bullet's position of frame B in frame A.
  const ConfigurableJointMotion linear[3] = {s.xMotion, s.yMotion, s.zMotion};
  const JointDrive* linearDrives[3] = {&s.xDrive, &s.yDrive, &s.zDrive};
  for (int i = 0; i < 3; ++i) {
    AxisSpring spring;
    const float position = c.getRelativePivotPosition(i);
    if (linear[i] != ConfigurableJointMotion::Locked) {
      spring.addDrive(*linearDrives[i], s.targetPosition[i] - position, s.targetVelocity[i]);
      const float limit = s.linearLimit.limit;
      if (linear[i] == ConfigurableJointMotion::Limited && s.linearLimitSpring.spring > 0 &&
          std::abs(position) > limit) {
        // The error points back to the limit that was passed: with limit 0.5, position 0.7 gives
        // -0.2 and position -0.7 gives +0.2.
        spring.addLimit(s.linearLimitSpring, std::copysign(limit, position) - position);
      }
    }
    if (!spring.active()) {
      c.enableMotor(i, false);
      continue;
    }
    const btVector3 axis = frameA.getBasis().getColumn(i);
    const float inverseMass = LinearInverseMass(a, frameA.getOrigin() - a.getCenterOfMassPosition(), axis) +
                              LinearInverseMass(b, frameB.getOrigin() - b.getCenterOfMassPosition(), axis);
    drive(i, spring, -spring.rate(dt), inverseMass);  // the row's velocity runs against the position
  }

  // Angular axes. Bullet's angles are the negated joint rotation, and its
  // motor velocity is their rate.
  const ConfigurableJointMotion angular[3] = {s.angularXMotion, s.angularYMotion, s.angularZMotion};
  if (s.rotationDriveMode == RotationDriveMode::XYAndZ) {
    btVector3 target;
    // The target is split by the same Euler routine that Bullet uses for this constraint's angles,
    // so the two can be subtracted axis by axis.
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(s.targetRotation)), target);
    for (int i = 0; i < 3; ++i) {
      AxisSpring spring;
      const float angle = c.getAngle(i);
      if (angular[i] != ConfigurableJointMotion::Locked) {
        spring.addDrive(i == 0 ? s.angularXDrive : s.angularYZDrive, WrapAngle(target[i] - angle),
                        -s.targetAngularVelocity[i]);
        if (angular[i] == ConfigurableJointMotion::Limited) {
          const SoftJointLimitSpring& limitSpring = i == 0 ? s.angularXLimitSpring : s.angularYZLimitSpring;
          float lo, hi;  // in Bullet's sense
          if (i == 0) {
            lo = -s.highAngularXLimit.limit * math::kDeg2Rad;
            // Mirroring swaps the ends: a joint range of -20 to 70 degrees is -70 to 20 in
            // Bullet's sense.
            hi = -s.lowAngularXLimit.limit * math::kDeg2Rad;
          } else {
            hi = std::abs(i == 1 ? s.angularYLimit.limit : s.angularZLimit.limit) * math::kDeg2Rad;
            lo = -hi;
          }
          if (limitSpring.spring > 0 && (angle < lo || angle > hi)) {
            spring.addLimit(limitSpring, (angle < lo ? lo : hi) - angle);
          }
        }
      }
      if (!spring.active()) {
        c.enableMotor(3 + i, false);
        continue;
      }
      const btVector3 axis = c.getAxis(i);
      drive(3 + i, spring, spring.rate(dt), AngularInverseMass(a, axis) + AngularInverseMass(b, axis));
    }
    return;
  }

  // Slerp: the shortest turn from the current to the target rotation, as a
  // wanted relative angular velocity, shared out over the three rows.
  AxisSpring spring;
  const Quat rotationA = FromBt(frameA.getRotation());
  const Quat current = math::Inverse(rotationA) * FromBt(frameB.getRotation());
  Quat error = math::Normalize(s.targetRotation * math::Inverse(current));
  // A quaternion and its negative are the same rotation; a non-negative w picks the turn of at
  // most 180 degrees.
  if (error.w < 0) error = -error;
  const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - error.w * error.w));
  const float angle = 2.0f * std::atan2(sinHalf, error.w);
  // Rotation vector, axis times angle: a quarter turn about x has sinHalf 0.707 and gives (1.571,
  // 0, 0). Near zero the sine of the half angle equals half the angle, so a factor of 2 replaces
  // the division by almost nothing.
  const Vec3 turn =
      sinHalf > 1e-6f ? Vec3(error.x, error.y, error.z) * (angle / sinHalf) : Vec3(error.x, error.y, error.z) * 2.0f;
  spring.addDrive(s.slerpDrive, 0.0f, 0.0f);  // stiffness, damping and cap; the error is a vector here
  for (int i = 0; i < 3; ++i) {
    if (!spring.active() || angular[i] == ConfigurableJointMotion::Locked) {
      c.enableMotor(3 + i, false);
      continue;
    }
    const float k = spring.stiffness;
    const float d = spring.damping;
    // The same balance as AxisSpring::rate, with vectors. The result is in frame A, so rotationA
    // takes it to world space, where the axes of the rows are.
    const Vec3 wanted = rotationA * ((turn * k + s.targetAngularVelocity * d) / (dt * k + d));
    const btVector3 axis = c.getAxis(i);
    drive(3 + i, spring, -axis.dot(ToBt(wanted)), AngularInverseMass(a, axis) + AngularInverseMass(b, axis));
  }
}

// ---------------------------------------------------------------- projection

void ConfigurableJoint::postStep() {
  if (!constraint_ || settings_.projectionMode == JointProjectionMode::None) return;
  Rigidbody& body = *builtBody_;
  // A kinematic body is placed by its transform, so projection leaves it alone.
  if (!body.physicsRecord() || body.physicsRecord()->body->isKinematicObject()) return;
  btGeneric6DofSpring2Constraint& c = *constraint_;
  // The step has moved the bodies, so the cached frames are out of date.
  c.calculateTransforms();
  const ConfigurableJointSettings& s = settings_;
  const bool bodyIsB = !s.swapBodies;
  const btTransform& frameA = c.getCalculatedTransformA();
  const btTransform& frameB = c.getCalculatedTransformB();
  btTransform pose = body.physicsRecord()->body->getWorldTransform();
  bool moved = false;

  const ConfigurableJointMotion linear[3] = {s.xMotion, s.yMotion, s.zMotion};
  btVector3 local(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    if (linear[i] == ConfigurableJointMotion::Locked) local[i] = c.getRelativePivotPosition(i);
  }
  const btVector3 error = frameA.getBasis() * local;  // frame B's origin from frame A's
  const float distance = error.length();
  if (distance > std::max(s.projectionDistance, 0.0f) && distance > 0) {
    // Removes just the excess over the tolerance: with distance 0.05 and tolerance 0.01 the factor
    // is 0.8, so the body moves 0.04 and an error of 0.01 stays.
    const btVector3 fix = error * (1.0f - std::max(s.projectionDistance, 0.0f) / distance);
    pose.setOrigin(pose.getOrigin() + (bodyIsB ? -fix : fix));
    moved = true;
  }

  const bool allLocked = s.angularXMotion == ConfigurableJointMotion::Locked &&
                         s.angularYMotion == ConfigurableJointMotion::Locked &&
                         s.angularZMotion == ConfigurableJointMotion::Locked;
  if (allLocked) {
    const Quat rotationA = FromBt(frameA.getRotation());
    const Quat rotationB = FromBt(frameB.getRotation());
    const Quat relative = math::Normalize(math::Inverse(rotationA) * rotationB);
    const float angle = math::Angle(math::kIdentity, relative);
    if (angle > std::max(s.projectionAngle, 0.0f)) {
      // Keeps the part of the error that is tolerated: 20 degrees off with 5 allowed slerps by
      // 0.25. The angle exceeds a non-negative tolerance here, so it cannot be zero.
      const Quat kept = math::Slerp(math::kIdentity, relative, std::max(s.projectionAngle, 0.0f) / angle);
      if (bodyIsB) {
        const Quat frame = rotationA * kept;
        // Frame B is body B's rotation times its frame offset, so the offset is undone to get the
        // body's rotation from the wanted frame.
        pose.setRotation(ToBt(frame) * c.getFrameOffsetB().getRotation().inverse());
      } else {
        // When this body is A, frame B stays put and A is solved from B = A * kept.
        const Quat frame = rotationB * math::Inverse(kept);
        pose.setRotation(ToBt(frame) * c.getFrameOffsetA().getRotation().inverse());
      }
      moved = true;
    }
  }
  if (moved) physics_->teleportBody(body, FromBt(pose.getOrigin()), math::Normalize(FromBt(pose.getRotation())));
}

}  // namespace engine
