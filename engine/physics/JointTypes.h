#pragma once
// Settings records of ConfigurableJoint.

#include <limits>

#include "engine/math/Math.h"

namespace engine {

enum class ConfigurableJointMotion { Locked, Limited, Free };
enum class RotationDriveMode { XYAndZ, Slerp };
enum class JointProjectionMode { None, PositionAndRotation };

// A spring-damper toward the drive's target position and velocity:
// force = spring * (target - position) + damper * (targetVelocity - velocity),
// capped at maximumForce (torques: radians, N m).
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = std::numeric_limits<float>::max();
  bool operator==(const JointDrive&) const = default;
};

// A limit: distance (m) or angle (degrees), bounce when hit, and a contact
// distance (kept; the limit is exact here).
struct SoftJointLimit {
  float limit = 0;
  float bounciness = 0;
  float contactDistance = 0;
  bool operator==(const SoftJointLimit&) const = default;
};

// With spring > 0 a limit is soft: beyond it a spring-damper pulls back.
struct SoftJointLimitSpring {
  float spring = 0;
  float damper = 0;
  bool operator==(const SoftJointLimitSpring&) const = default;
};

// The joint frame: x along `axis`, y along `secondaryAxis` made
// perpendicular, z = x cross y; in the object's local space (world space
// with configuredInWorldSpace, read when the frame is built). Positions and
// rotations are those of this body's frame relative to the connected body's
// frame (or the world's), measured from the rest pose taken when the joint
// was connected; swapBodies measures the connected body relative to this one.
struct ConfigurableJointSettings {
  // ---- Frame and bodies ----
  Vec3 anchor{0, 0, 0};                      // local point of this body
  Vec3 connectedAnchor{0, 0, 0};             // local point of the connected body (world point without one)
  bool autoConfigureConnectedAnchor = true;  // connectedAnchor follows the anchor at rest
  Vec3 axis{1, 0, 0};
  Vec3 secondaryAxis{0, 1, 0};
  bool configuredInWorldSpace = false;
  bool swapBodies = false;
  bool enableCollision = false;     // between the two bodies
  bool enablePreprocessing = true;  // kept; has no effect here

  // ---- Motions and limits ----
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit;  // per limited axis, +/- limit
  SoftJointLimitSpring linearLimitSpring;
  SoftJointLimit lowAngularXLimit;   // degrees, <= 0
  SoftJointLimit highAngularXLimit;  // degrees, >= 0
  SoftJointLimit angularYLimit;      // +/- degrees, at most 90
  SoftJointLimit angularZLimit;      // +/- degrees
  SoftJointLimitSpring angularXLimitSpring;
  SoftJointLimitSpring angularYZLimitSpring;

  // ---- Drives and targets ----
  JointDrive xDrive, yDrive, zDrive;
  JointDrive angularXDrive;   // about x, in XYAndZ mode
  JointDrive angularYZDrive;  // about y and z, in XYAndZ mode
  JointDrive slerpDrive;      // the whole rotation, in Slerp mode
  RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
  Vec3 targetPosition{0, 0, 0};  // joint frame
  Vec3 targetVelocity{0, 0, 0};
  Quat targetRotation{1, 0, 0, 0};      // joint frame, relative to the rest pose
  Vec3 targetAngularVelocity{0, 0, 0};  // rad/s, joint frame

  // ---- Projection ----
  JointProjectionMode projectionMode = JointProjectionMode::None;
  float projectionDistance = 0.1f;
  float projectionAngle = 180.0f;  // degrees

  bool operator==(const ConfigurableJointSettings&) const = default;
};

}  // namespace engine
