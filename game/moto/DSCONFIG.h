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
  // Nose-up angle in degrees at which a held wheelie balances: the lift fades
  // out over the last degrees below it (RideMath::WheelieLiftScale), so the
  // front settles there instead of standing the bike on its tail.
  float wheelieBalanceAngle = 35;
};

}  // namespace Ridcore
