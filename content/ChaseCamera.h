#pragma once
// The riding scenes' main camera: tagged "MainCamera", with the bike's chase
// camera set to follow a street bike from close behind.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::ChaseCamera {

engine::GameObject& Build(engine::World& world);

}  // namespace Ridcore::ChaseCamera
