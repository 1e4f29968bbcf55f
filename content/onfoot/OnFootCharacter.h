#pragma once
// The walking character, built in code: the rider's skeleton standing and
// dressed without the helmet, on an upright capsule (0.3 m radius, 1.8 m)
// with a rigid body that does not tip, the on-foot animator, the behaviour
// manager and the walking, flying and aiming behaviours. Its origin is at
// the feet; it is tagged "Player".

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::OnFootCharacter {

inline constexpr const char* kName = "Personagem";
inline constexpr const char* kModel = "Modelo";
inline constexpr float kRadius = 0.3f;
inline constexpr float kHeight = 1.8f;
inline constexpr float kMass = 70;

// The character at `position` facing `yaw` degrees, steered relative to `camera`.
engine::GameObject& Build(engine::World& world, const engine::Vec3& position, float yaw, engine::Transform& camera);

}  // namespace Ridcore::OnFootCharacter
