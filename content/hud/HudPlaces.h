#pragma once
// Where the riding scene's money and fuel places stand in the world: the gas
// station's pump, the delivery pickup point and the drop-off points. Every
// piece of content that needs one of these positions reads it here, so
// moving a place onto a street is a change of this file alone.

#include <array>

#include "engine/math/Math.h"

namespace Ridcore::HudPlaces {

// The pump the refuel button is offered near.
inline const engine::Vec3 kGasPump{22, 0, 45};
// The pickup point of the delivery run.
inline const engine::Vec3 kPickup{0, 0, 30};
// The drop-off points; a delivery ends at whichever is reached first.
inline const std::array<engine::Vec3, 3> kDropOffs{{{60, 0, 120}, {-110, 0, -60}, {-30, 0, 170}}};

// The world square the minimap's picture covers (x/z of its corner, side).
inline const engine::Vec2 kMapCorner{-250, -250};
inline constexpr float kMapSide = 500;

}  // namespace Ridcore::HudPlaces
