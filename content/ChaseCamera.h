#pragma once
// The riding scenes' main camera: tagged "MainCamera", with the bike's chase
// camera set to follow a street bike from close behind, and the World's
// audio listener (the ears the bikes' 3D sounds fade from).

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::ChaseCamera {

engine::GameObject& Build(engine::World& world);

}  // namespace Ridcore::ChaseCamera
