#pragma once
// The walking character in the riding scene, and the switch between riding
// and walking.
//
// The walk mode is one object, hidden while riding: the on-foot character
// (not tagged "Player": in this scene that tag marks the player's bike),
// its orbit camera (drawn over the bike's cameras and tagged "MainCamera")
// and the on-foot controls. The switch object finds the player's bike by
// its "Player" tag, drives the HUD's "Descer / Subir" button and, while
// walking, hides the chase camera, the bike's steering HUD and the parts of
// the player's own bike tagged kRidingOnlyTag (its rider, its own buttons
// and its camera button). The button is offered while the bike is almost
// still, or the walker is near it, and never while the rider lies fallen
// (the respawn button is up).

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::WalkInCity {

inline constexpr const char* kWalkMode = "Modo A Pe";
inline constexpr const char* kWalkCamera = "Camera A Pe";
inline constexpr const char* kSwitch = "Troca Moto A Pe";
// Carried by a bike template's parts that only show while its rider rides.
inline constexpr const char* kRidingOnlyTag = "SoPilotando";

// Tags the parts of a bike template that only show while its rider rides:
// the rider, the bike's own buttons and its camera button.
void TagRidingOnlyParts(engine::GameObject& bike);

// Builds it into the riding scene, the bike HUD, the riding HUD (with the
// button) and the chase camera being built already. Returns the walk mode.
engine::GameObject& AddToRidingScene(engine::World& world);

}  // namespace Ridcore::WalkInCity
