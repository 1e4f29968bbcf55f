#pragma once
// The quad's test ground: a flat grass field with a long side slope, a quad
// at the origin facing +z with a camera riding behind it, driven with the
// arrow keys (or W/A/S/D).

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::QuadTestScene {

inline constexpr const char* kName = "QuadTest";
inline constexpr int kBuildIndex = 12;

inline constexpr const char* kGround = "Chao";
inline constexpr const char* kSlope = "Encosta";
inline constexpr float kGroundSize = 200;
// The slope runs along z, its surface falling toward +x at kSlopeAngle.
inline const engine::Vec3 kSlopeCentre{12, 0, 20};
inline constexpr float kSlopeAngle = 20;  // degrees
inline constexpr float kSlopeWidth = 8;
inline constexpr float kSlopeLength = 60;

void Build(engine::World& world);

}  // namespace Ridcore::QuadTestScene
