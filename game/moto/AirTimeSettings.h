#pragma once
// Air-time tuning of a bike.

namespace Ridcore {

struct AirTimeSettings {
  // On: air control and the soft roll snap. Off: the roll is set outright every step.
  bool freestyle = false;
  // Scale of the pitch impulse in the air.
  float airTimeRotationSensitivity = 0;
  // Height above the ground (0.5..10) from which air control starts.
  float heightThreshold = 0.5f;
  // Rate of the roll snap.
  float groundSnapSensitivity = 0;
};

}  // namespace Ridcore
