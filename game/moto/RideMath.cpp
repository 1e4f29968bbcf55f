/*
 * Computes gear, force, grip, axis and lean values without storing anything. Callers keep each
 * smoothed value and pass it back next step, and NextSidewaysLean also updates the caller's
 * lastLeft flag. The smoothing functions build on Approach, whose clamped step cannot overshoot.
 */
#include "game/moto/RideMath.h"

#include <algorithm>
#include <cmath>

namespace Ridcore::RideMath {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

GearReading Gear(float speed, int32_t numOfGears) {
  const float n = static_cast<float>(std::max<int32_t>(numOfGears, 1));
  // With 5 gears, speed 12 gives t = 3.4: gear 3, ratio 0.4. Speed 0 gives gear 1, and from speed
  // 25 up it stays in gear 5 at ratio 1.
  const float t = (speed + n) / n;
  GearReading out;
  out.gear = static_cast<int32_t>(std::clamp(std::floor(t), 0.0f, n));
  out.ratio = Clamp01(t - static_cast<float>(out.gear));
  return out;
}

float Downforce(float speed) { return 0.5f * 1.5f * 0.4f * speed * speed; }

float SpeedCue(float speed) { return std::min(speed * 0.2f, 1.0f); }

float CentreOfMassShift(float rawThrottle, float steer, float previousRatio) {
  return rawThrottle > 0 && steer == 0 ? 1.0f - 0.5f * previousRatio : 0.0f;
}

float TurnLean(float speed, float leanCurveValue) { return std::min(speed * 0.1f, 1.0f) * -leanCurveValue; }

// With a balance angle of 60, a nose-up angle of 52.5 gives 7.5 / 15 = 0.5.
float WheelieLiftScale(float noseUp, float balanceAngle) { return Clamp01((balanceAngle - noseUp) / kWheelieFade); }

float SideGrip(float staticFriction, float dynamicFriction) {
  const float sum = staticFriction + dynamicFriction;
  if (sum == 0) return 1.0f;  // 1 / 0 is infinite, which clamps to 1
  const float k = 1.0f / sum;
  // Clamping would let a NaN through, so it is caught first.
  return std::isnan(k) ? 1.0f : Clamp01(k);
}

float FollowAxis(int32_t instruction, float axis, float sensitivity, float gravity, float dt) {
  const float k = 2.0f * static_cast<float>(instruction);
  if (k != 0) return std::clamp(axis + k * sensitivity * dt, -1.0f, 1.0f);
  const float sign = axis < 0 ? -1.0f : 1.0f;
  // Flooring before the sign is restored stops the axis from crossing 0: -0.3 with gravity 3 and
  // dt 0.02 becomes -0.24.
  const float magnitude = std::clamp(std::fabs(axis) - dt * gravity, 0.0f, 1.0f);
  return sign * magnitude;
}

float Approach(float v, float target, float rate, float dt) { return v + (target - v) * Clamp01(rate * dt); }

float Centred(float deflection) { return std::fabs(deflection) < kStickCentre ? 0.0f : deflection; }

float ApproachStick(float v, float deflection, float rate, float dt) {
  const float target = Centred(deflection);
  const float next = Approach(v, target, rate, dt);
  // The exact 0 matters to CentreOfMassShift, which tests steer == 0.
  return target == 0 ? Centred(next) : next;
}

float NextForwardLean(float v, bool onWheelie, float dt) { return Approach(v, onWheelie ? 50.0f : 5.0f, 5.0f, dt); }

float NextSidewaysLean(float v, float steer, bool onWheelie, bool& lastLeft, float dt) {
  // Off a wheelie lastLeft is left unchanged.
  if (!onWheelie) return Approach(v, 40.0f * steer, 2.5f, dt);
  if (steer < 0) lastLeft = true;
  if (steer > 0) lastLeft = false;
  return Approach(v, lastLeft ? 35.0f : -35.0f, 2.5f, dt);
}

}  // namespace Ridcore::RideMath
