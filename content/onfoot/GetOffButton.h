#pragma once
// The riding HUD's get-off/get-on button "Descer / Subir": one button for
// both ways, top right under the bike's camera button. The ride/walk switch in
// the riding scene shows it (a still bike, or the walker near the bike) and
// answers its presses.

namespace engine {
class Button;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::GetOffButton {

inline constexpr const char* kButton = "BotaoDescerSubir";
inline constexpr const char* kCaption = "Descer / Subir";

engine::Button& Build(engine::World& world, engine::Transform& canvas);

// The button on the riding HUD, or null before the HUD is built.
engine::Button* Find(engine::World& world);

}  // namespace Ridcore::GetOffButton
