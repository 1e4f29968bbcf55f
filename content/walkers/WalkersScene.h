#pragma once
// The walkers' scene: a town square (paving, a fountain in the middle,
// benches, lamp posts, trees and houses round it) with two walkers. The
// two-thumb touch walker is on at the start; the button at the top right
// switches to the first-person keyboard-and-mouse walker and back. A small
// view in the top left corner orbits the fountain when a finger drags in it.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::WalkersScene {

inline constexpr const char* kName = "Pedestres";
inline constexpr int kBuildIndex = 14;

inline constexpr const char* kTouchWalker = "PedestreToque";
inline constexpr const char* kKeyboardWalker = "PedestreTeclado";
inline constexpr const char* kTouchArea = "AreaDeToque";
inline constexpr const char* kSwitchButton = "TrocarControle";
inline constexpr const char* kOrbitPanel = "VistaPraca";
inline constexpr const char* kOrbitCamera = "CameraPraca";
inline constexpr const char* kFountain = "Chafariz";

// Where the walkers start: south of the fountain, facing it (+z).
inline const engine::Vec3 kTouchStart{-2, 0, -14};
inline const engine::Vec3 kKeyboardStart{2, 0, -14};

void Build(engine::World& world);

}  // namespace Ridcore::WalkersScene
