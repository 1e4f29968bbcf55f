#pragma once
// The city's follower: a small yellow buggy that chases the local rider
// around the houses, with an engine hum that swells as the rider comes near.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::FollowerContent {

// The follower at the city's follower anchor, steering around its houses.
engine::GameObject& AddFollower(engine::World& world);

}  // namespace Ridcore::FollowerContent
