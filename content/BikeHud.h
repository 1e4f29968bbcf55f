#pragma once
// The riding scenes' share of the bike's on-screen controls, on their own
// canvas: the floating joystick (lower left), the left and right buttons in
// the same corner (shown instead of the stick in the button scheme) and the
// brake beside the bike's own throttle button (lower right), tagged
// "Left", "Right" and "Backward" for the bike's controls to find. The bike
// brings its throttle, second throttle and wheelie buttons.

namespace engine {
class World;
}

namespace Ridcore::BikeHud {

inline constexpr const char* kCanvas = "Canvas HUD";
inline constexpr const char* kJoystickArea = "AreaJoystick";
inline constexpr const char* kLeftButton = "BotaoEsquerda";
inline constexpr const char* kRightButton = "BotaoDireita";
inline constexpr const char* kBrakeButton = "BotaoFreio";

void Build(engine::World& world);

}  // namespace Ridcore::BikeHud
