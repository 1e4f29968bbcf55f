#pragma once
// The on-foot controls: an overlay canvas with the move stick (bottom left:
// "Horizontal"/"Vertical", a double tap held sprints), the camera stick
// (bottom right: "Analog X"/"Analog Y") and the buttons "Jump", "Sprint",
// "Fly", "Aim" and "Aim Shoulder" beside it, each with its caption.

#include <string_view>

namespace engine {
class RectTransform;
class World;
}  // namespace engine

namespace Ridcore::OnFootHud {

inline constexpr const char* kCanvas = "Canvas A PE";
inline constexpr const char* kMoveStick = "Analogico Andar";
inline constexpr const char* kCameraStick = "Analogico Camera";

void Build(engine::World& world);

// The rectangle of a control by its input name ("Horizontal" or "Vertical"
// for the move stick, "Analog X"/"Analog Y" for the camera stick, else a
// button's name), when it is shown.
const engine::RectTransform* Find(engine::World& world, std::string_view inputName);
// The same by a drive script's control name: joystick (the move stick),
// jump, sprint, fly, aim, shoulder. Null for other names.
const engine::RectTransform* FindForScript(engine::World& world, std::string_view scriptName);

}  // namespace Ridcore::OnFootHud
