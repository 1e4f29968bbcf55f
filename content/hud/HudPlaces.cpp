/*
 * Looks up city anchors by name in the default layout and derives the minimap square from the
 * city's inner half extent.
 */
#include "content/hud/HudPlaces.h"

#include <string>

#include "content/city/CityLayout.h"

namespace Ridcore::HudPlaces {

namespace {

engine::Vec3 At(const std::string& name) {
  const auto anchor = CityLayout::Default().anchor(name);
  // A name the layout lacks gives the world origin, with no error.
  return anchor ? anchor->position : engine::Vec3{0, 0, 0};
}

}  // namespace

engine::Vec3 GasPump() { return At(CityLayout::kAnchorGasPump); }

engine::Vec3 Pickup() { return At(CityLayout::kAnchorPickup); }

std::array<engine::Vec3, 3> DropOffs() {
  const std::string prefix = CityLayout::kAnchorDropOffPrefix;
  return {At(prefix + "1"), At(prefix + "2"), At(prefix + "3")};
}

engine::Vec2 MapCorner() {
  const float half = CityLayout::InnerHalfExtent();
  return {-half, -half};
}

// With a half extent of 250 the square runs from -250 to 250, a side of 500.
float MapSide() { return 2 * CityLayout::InnerHalfExtent(); }

}  // namespace Ridcore::HudPlaces
