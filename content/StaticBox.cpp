/*
 * Creates a box whose collider is its own while its mesh and material come from the World's
 * Visuals cache.
 */
#include "content/StaticBox.h"

#include "content/Visuals.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Primitives.h"

namespace Ridcore {

engine::GameObject& StaticBox(engine::World& world, const std::string& name, const std::string& key,
                              const engine::Vec3& centre, const engine::Quat& rotation, const engine::Vec3& size,
                              const engine::Vec4& colour) {
  engine::GameObject& object = world.CreateGameObject(name);
  object.transform().SetPositionAndRotation(centre, rotation);
  object.AddComponent<engine::BoxCollider>().setSize(size);
  Visuals& visuals = Visuals::Of(world);
  // The mesh is built only on a key's first use, so boxes sharing a key must share size and
  // colour: a later box with another size would collide at its own size but show the first one's.
  Visuals::Show(object, visuals.mesh(key, [size] { return engine::primitives::Box(size); }), visuals.colour(key, colour));
  return object;
}

}  // namespace Ridcore
