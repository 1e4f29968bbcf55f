#pragma once
// The photo drone in the riding scene: the drone button on the HUD (x
// 1260-1440, y 260-410 of the 1920 x 1080 canvas) switches the drone on and
// off. While it is on, the drone camera flies over the frozen bike with the
// two sticks (move on the left, look on the right), the up and down hold
// buttons and the field-of-view slider; a small view in the top left corner
// trails the quadcopter itself; the riding HUD and the bike's own buttons
// are hidden.

namespace engine {
class World;
}

namespace Ridcore::DroneContent {

inline constexpr const char* kCanvas = "Canvas Drone";
inline constexpr const char* kButton = "BotaoDrone";
inline constexpr const char* kRig = "Drone";
inline constexpr const char* kControls = "ControlesDrone";
inline constexpr const char* kFollowCamera = "CameraAcompanhamento";
// The tag of what the drone hides while it flies.
inline constexpr const char* kHiddenTag = "OcultoNoDrone";

void AddToRidingScene(engine::World& world);

}  // namespace Ridcore::DroneContent
