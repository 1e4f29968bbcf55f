#pragma once
// Build indices and names of the game's scenes.

namespace Ridcore::SceneIds {

inline constexpr int kLoading = 0;
inline constexpr int kMenu = 1;
inline constexpr int kRiding = 2;

// Loaded by name by the scene-switch button.
inline constexpr const char* kPlayByName = "CenaPlay";
// Unloading this scene switches the blinking lights off.
inline constexpr const char* kRidingByName = "JogoCena";

}  // namespace Ridcore::SceneIds
