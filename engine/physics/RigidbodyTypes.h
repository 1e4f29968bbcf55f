#pragma once
// Option types of Rigidbody.

#include <cstdint>

namespace engine {

// How AddForce and AddTorque use their argument.
enum class ForceMode {
  Force,           // continuous over the fixed step, divided by the mass (inertia for torques)
  Acceleration,    // continuous over the fixed step, independent of mass
  Impulse,         // instant, divided by the mass (inertia)
  VelocityChange,  // instant, independent of mass
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// Continuous modes keep fast bodies from tunnelling through thin colliders: a
// body that would move further than its thinnest half size in a step sweeps
// a sphere of half that size along its path and stops at the first hit. All
// three continuous modes behave alike.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Kept for the renderer; the transform always receives the simulated pose.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

}  // namespace engine
