#pragma once
// The city's follower: a small yellow buggy that chases the local rider
// around the houses, with an engine hum that swells as the rider comes near.

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::FollowerContent {

// Physics layer of the houses the follower steers around.
inline constexpr int kHousesLayer = 8;

engine::GameObject& AddFollower(engine::World& world, const engine::Vec3& at);

}  // namespace Ridcore::FollowerContent
