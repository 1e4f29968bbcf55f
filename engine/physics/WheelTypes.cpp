#include <cmath>

#include "engine/physics/WheelTypes.h"

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  float value;
  if (extremumSlip <= 0 || s >= asymptoteSlip) {
    value = s >= asymptoteSlip ? asymptoteValue : extremumValue;
  } else if (s <= extremumSlip) {
    // Rises with a finite slope at zero slip and levels off at the extremum.
    const float t = s / extremumSlip;
    value = extremumValue * t * (2.0f - t);
  } else {
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    const float smooth = t * t * (3.0f - 2.0f * t);
    value = extremumValue + (asymptoteValue - extremumValue) * smooth;
  }
  return value * stiffness;
}

}  // namespace engine
