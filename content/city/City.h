#pragma once
// The riding scene's city, built from its plan (CityLayout::Default()):
//  - "Chao", the ground (tagged "Ground"): one thick static box under all of
//    it, with the asphalt, lane markings and zebra crossings drawn on top;
//  - the blocks' slabs with pavements and kerbs (also tagged "Ground"), the
//    park's lawns, the squares, the gas station's forecourt, the jump area
//    with its ramps and the quad's dirt lot;
//  - the buildings, gas station, trees and street furniture as static
//    colliders on the houses layer (CityLayout::kHousesLayer);
//  - the boundary wall, with colliders tall enough that no jump clears it;
//  - an empty object per named anchor under "Lugares", named after it, for
//    the pieces placed there to find;
//  - the daylight (sun with shadows, sky, fog).
// Scenery of one material is one merged mesh, so the city draws in a few
// calls and builds in a few milliseconds.

namespace engine {
class World;
}

namespace Ridcore {

class CityLayout;

namespace City {

inline constexpr const char* kGround = "Chao";
inline constexpr const char* kPlaces = "Lugares";

const CityLayout& Build(engine::World& world);

}  // namespace City
}  // namespace Ridcore
