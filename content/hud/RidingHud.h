#pragma once
// The riding scene's money, fuel, chat and map HUD with the world places it
// points at: the "R$" balance and wheelie bonus, the delivery pickup and
// drop-off points with their GPS beacons and the cargo marker, the gas
// station with its pump, fuel slider, refuel and emergency panels, the
// wallet with its add-balance panel and paid button, the chat panel, the
// minimap with the riders' markers, the destination marker and the other
// riders' name plates.

namespace engine {
class World;
}

namespace Ridcore::RidingHud {

inline constexpr const char* kCanvas = "HUD";
inline constexpr const char* kCargoTag = "Carga";
// GPS beacon i is tagged kGpsTagPrefix + i and stands over drop-off point i.
inline constexpr const char* kGpsTagPrefix = "GPS";

// Builds it all into the scene being built.
void Build(engine::World& world);

}  // namespace Ridcore::RidingHud
