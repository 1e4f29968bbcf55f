#pragma once
// Riding the quad in the riding scene. The player gets off the bike, walks to
// the quad in its dirt lot and, within a few metres of it, the riding HUD's
// button "Subir no quadriciclo" gets them on: the walker and its camera hide,
// a chase camera follows the quad and the quad drives from the "Vertical" and
// "Horizontal" axes (arrow keys, W/A/S/D). "Descer do quadriciclo" puts the
// walker back beside it; the quad then reads no input and stands held still,
// as it does from the start. While on the quad the bike's "Descer / Subir"
// button stays hidden. Nothing of it is networked: every peer has its own quad.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::QuadRideInCity {

inline constexpr const char* kButton = "BotaoQuadriciclo";
inline constexpr const char* kCamera = "Camera Quadriciclo";
inline constexpr const char* kSwitch = "Troca A Pe Quadriciclo";

// Builds it into the riding scene, after the quad, the riding HUD and the
// walk mode. Returns the switch object, or null (logged) when one of those
// is missing.
engine::GameObject* AddToRidingScene(engine::World& world);

}  // namespace Ridcore::QuadRideInCity
