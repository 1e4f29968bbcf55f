#pragma once
// Engine and gear data of a bike. The first four fields are template
// settings; `currentGear` and `gearRatio` are written by the physics step and
// read by the engine sound.

#include <cstdint>

#include "engine/math/AnimationCurve.h"

namespace Ridcore {

struct EngineSettings {
  // Number of gears; each gear spans `numOfGears` units of speed. Values
  // below 1 are refused (logged, taken as 1).
  int32_t numOfGears = 0;
  // Scale of the drive torque on the rear wheel.
  float torque = 0;
  // Drive force over `gearRatio`; the brake and reverse forces read it at the
  // acceleration axis (-1..0).
  engine::AnimationCurve accelerationCurve;
  // Reverse drive acts only below this speed.
  float reversingSpeed = 0;

  // Gear in effect; 0 during a clutch pause.
  int32_t currentGear = 0;
  // Position of the speed within the current gear, 0..1.
  float gearRatio = 0;
};

}  // namespace Ridcore
