#pragma once
// The quad: a template of its own (kQuad), a plain physics vehicle (not
// networked) on four wheel colliders driven by QuadricyclePhysics from the
// "Vertical" and "Horizontal" input axes (arrow keys, W/A/S/D). Its root
// carries the rigid body and a box collider for the body; the wheel
// colliders sit at the four suspension tops (slots: 0 front left, 1 front
// right, 2 rear left, 3 rear right) and the visual wheels follow them.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::QuadTemplate {

inline constexpr const char* kQuad = "Quadriciclo";

// Object names inside the quad.
inline constexpr const char* kHandlebar = "Guidao";
inline constexpr const char* kWheelColliderPrefix = "RodaColisor";  // RodaColisor0 ... RodaColisor3
inline constexpr const char* kWheelPrefix = "Roda";                 // Roda0 ... Roda3 (the visual wheels)

inline constexpr float kWheelRadius = 0.3f;
// Height of the root above flat ground when the quad stands at rest.
inline constexpr float kRestHeight = 0.37f;

void Register(engine::World& world);

}  // namespace Ridcore::QuadTemplate
