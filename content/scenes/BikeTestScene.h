#pragma once
// The bike test scene: a large flat ground, a ramp, a wall, a main camera
// with the follow camera, the chat panel, the on-screen controls (BikeHud)
// and a street bike at the origin facing +z.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::BikeTestScene {

inline constexpr const char* kName = "BikeTest";
inline constexpr int kBuildIndex = 10;

// Object names in the scene.
inline constexpr const char* kGround = "Chao";
inline constexpr const char* kRamp = "Rampa";
inline constexpr const char* kWall = "Parede";

// Side of the square ground, centred on the origin, its top at y = 0.
inline constexpr float kGroundSize = 500;
// Where the ramp's foot is (its top rises along +z from here) and its size.
inline const engine::Vec3 kRampFoot{30, 0, 40};
inline constexpr float kRampPitch = 15;   // degrees, nose up
inline constexpr float kRampLength = 12;
// The wall's centre.
inline const engine::Vec3 kWallCentre{-30, 1.5f, 40};

void Build(engine::World& world);

}  // namespace Ridcore::BikeTestScene
