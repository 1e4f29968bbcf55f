#pragma once
// Settings records and results of WheelCollider.

#include "engine/math/Math.h"

namespace engine {

class Collider;

// Tyre grip over slip: rises from 0 to the extremum, eases to the asymptote
// and stays there; stiffness scales the whole curve. The value is a friction
// coefficient (force per unit load).
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  float Evaluate(float slip) const;
  bool operator==(const WheelFrictionCurve&) const = default;
};

// Suspension: spring (N/m), damper (N s/m) and the rest point as a fraction
// of the travel (1 fully extended, 0 fully compressed).
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
  bool operator==(const JointSpring&) const = default;
};

struct WheelHit {
  Vec3 point{0, 0, 0};  // where the tyre touches the ground
  Vec3 normal{0, 0, 0};
  Vec3 forwardDir{0, 0, 0};  // rolling direction on the ground
  Vec3 sidewaysDir{0, 0, 0};
  float force = 0;         // suspension force (N)
  float forwardSlip = 0;   // slip ratio: (surface speed - ground speed) / max of both
  float sidewaysSlip = 0;  // slip angle (radians)
  Collider* collider = nullptr;
};

}  // namespace engine
