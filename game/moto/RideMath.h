#pragma once
// The bike's ride formulas as pure functions of their inputs, shared by the
// controller, its physics step and the on-screen controls.

#include <cstdint>

namespace Ridcore::RideMath {

// ---- Gears ----
struct GearReading {
  int32_t gear = 0;   // 1..n (0 only for n < 1, which callers refuse)
  float ratio = 0;    // position of the speed within the gear, 0..1
};
// With t = (speed + n) / n: gear = floor(t) clamped to [0, n], ratio = t - gear
// clamped to [0, 1]. Each gear spans n units of speed; n must be at least 1.
GearReading Gear(float speed, int32_t numOfGears);

// ---- Forces ----
// Downforce along world down: 0.5 * 1.5 * 0.4 * speed^2.
float Downforce(float speed);
// The speed cue published to the other peers: min(0.2 * speed, 1).
float SpeedCue(float speed);
// Forward shift of the centre of mass: 1 - 0.5 * previousRatio with the
// throttle open (raw > 0) and the steering exactly centred, else 0.
float CentreOfMassShift(float rawThrottle, float steer, float previousRatio);
// Roll target in degrees from the lean curve's value: min(0.1 * speed, 1) * -curveValue.
float TurnLean(float speed, float leanCurveValue);
// Share of the wheelie lift at a nose-up angle (degrees): 1 up to kWheelieFade
// below the balance angle, falling linearly to 0 at it and beyond. A constant
// lift strong enough to raise the front would only keep raising it.
inline constexpr float kWheelieFade = 15;
float WheelieLiftScale(float noseUp, float balanceAngle);
// Sideways grip factor 1 / (static + dynamic) clamped to [0, 1]; a zero sum
// (an infinite quotient) gives 1, and so does a sum that is not a number.
float SideGrip(float staticFriction, float dynamicFriction);

// ---- Controls ----
// The keyboard-style axis follower: with k = 2 * instruction, k != 0 moves
// the axis by k * sensitivity * dt (clamped to [-1, 1]); k == 0 brings its
// magnitude back toward 0 by gravity * dt (floored at 0, at most 1), keeping
// its sign (0 counts as positive).
float FollowAxis(int32_t instruction, float axis, float sensitivity, float gravity, float dt);
// v + (target - v) * clamp(rate * dt, 0, 1).
float Approach(float v, float target, float rate, float dt);
// A stick deflection within kStickCentre of 0 counts as centred: 0 exactly.
inline constexpr float kStickCentre = 1e-3f;
float Centred(float deflection);
// Approach toward a stick deflection that snaps to exactly 0 once both the
// stick and the value are centred, so "no steering" is reached in finite time
// (the approach alone only nears 0).
float ApproachStick(float v, float deflection, float rate, float dt);

// ---- Rider lean targets ----
// Forward lean: toward 50 degrees on a wheelie, 5 otherwise, at rate 5.
float NextForwardLean(float v, bool onWheelie, float dt);
// Sideways lean at rate 2.5: on a wheelie toward +35 when the last non-zero
// steering was left (`lastLeft`, updated from `steer`), else -35; otherwise
// toward 40 * steer.
float NextSidewaysLean(float v, float steer, bool onWheelie, bool& lastLeft, float dt);

}  // namespace Ridcore::RideMath
