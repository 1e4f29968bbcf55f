#pragma once
// The riding scenes' lean reference body: a kinematic rigid body without a
// collider that follows the local bike at the roll it should have; a bike
// with a joint on its root is connected to it.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::LeanReference {

inline constexpr const char* kName = "ReferenciaDeInclinacao";

engine::GameObject& Build(engine::World& world);

}  // namespace Ridcore::LeanReference
