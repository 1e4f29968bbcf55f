#pragma once
// The on-foot test scene: a flat ground, a wall, a few crates and a hint
// volume, daylight, the orbit camera on the main camera, the on-foot HUD, the
// text tutorial and the walking character at the origin facing +z.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::OnFootTestScene {

inline constexpr const char* kName = "OnFootTest";
inline constexpr int kBuildIndex = 11;

inline constexpr const char* kGround = "Chao";
inline constexpr const char* kWall = "Parede";
inline constexpr const char* kHint = "Dica";
inline constexpr const char* kTutorial = "Tutorial";

inline constexpr float kGroundSize = 200;
// The wall's centre and size: across +x, 12 m behind the start (at -z).
inline const engine::Vec3 kWallCentre{0, 2, -12};
inline const engine::Vec3 kWallSize{20, 4, 1};

void Build(engine::World& world);

}  // namespace Ridcore::OnFootTestScene
