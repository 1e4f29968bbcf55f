#pragma once
// A visible static box for the test grounds: a box collider and its mesh in
// one plain colour. Mesh and material are shared by every box of the same
// `key` (see Visuals).

#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore {

engine::GameObject& StaticBox(engine::World& world, const std::string& name, const std::string& key,
                              const engine::Vec3& centre, const engine::Quat& rotation, const engine::Vec3& size,
                              const engine::Vec4& colour);

}  // namespace Ridcore
