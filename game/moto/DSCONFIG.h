#pragma once
// Wheelie tuning of a bike.

namespace Ridcore {

struct DSCONFIG {
  // Rear-wheel brake torque while the brake is held on a wheelie.
  float WheelieBrakeForce = 5;
  // Lift per unit of throttle.
  float WheelieMultiplier = 5;
  // Angular drag of the body while lifting.
  float WheelieDrag = 15;
  // Yaw acceleration per unit of steering on a wheelie.
  float wheelieAngularMultiplier = 90;
};

}  // namespace Ridcore
