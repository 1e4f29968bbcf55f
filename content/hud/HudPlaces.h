#pragma once
// Where the riding scene's money and fuel places stand in the world: the gas
// station's pump, the delivery pickup point and the drop-off points, at the
// city's named anchors. Every piece of content that needs one of these
// positions reads it here.

#include <array>

#include "engine/math/Math.h"

namespace Ridcore::HudPlaces {

// The pump the refuel button is offered near.
engine::Vec3 GasPump();
// The pickup point of the delivery run.
engine::Vec3 Pickup();
// The drop-off points; a delivery ends at whichever is reached first.
std::array<engine::Vec3, 3> DropOffs();

// The world square the minimap's picture covers (x/z of its corner, side):
// the whole walled city.
engine::Vec2 MapCorner();
float MapSide();

}  // namespace Ridcore::HudPlaces
