#pragma once
// The photo drone's look: a small quadcopter about half a metre across
// built from primitives (a white shell with an orange canopy, four arms
// with motors and two-bladed propellers, landing skids, a camera gimbal
// under the nose and navigation lights: green at the front, red at the
// back). Forward is +z; the gimbal's lens sits at the object's origin, so
// the drone camera can stand exactly there.

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::DroneModel {

inline constexpr const char* kName = "ModeloDrone";

engine::GameObject& Build(engine::World& world, engine::Transform& parent);

}  // namespace Ridcore::DroneModel
