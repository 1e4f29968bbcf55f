/*
 * Caches meshes and materials by name in two maps, one Visuals per World, and attaches them to
 * objects. Callers receive shared pointers to the cached entries, so changing a returned material
 * changes it for every object showing it.
 */
#include "content/Visuals.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Ridcore {

Visuals& Visuals::Of(engine::World& world) { return world.statics<Visuals>(); }

std::shared_ptr<engine::Mesh> Visuals::mesh(const std::string& key,
                                            const std::function<std::shared_ptr<engine::Mesh>()>& make) {
  auto it = meshes_.find(key);
  if (it == meshes_.end()) it = meshes_.emplace(key, make()).first;
  return it->second;
}

std::shared_ptr<engine::Material> Visuals::colour(const std::string& name, const engine::Vec4& rgba) {
  auto it = materials_.find(name);
  // The colour counts only when the name is new; a later call with the same name and another
  // colour gets the first material back.
  if (it == materials_.end()) {
    auto material = std::make_shared<engine::Material>(name);
    material->setColor(rgba);
    it = materials_.emplace(name, std::move(material)).first;
  }
  return it->second;
}

std::shared_ptr<engine::Material> Visuals::textured(const std::string& name, const engine::Vec4& rgba,
                                                   const std::function<std::shared_ptr<engine::Texture>()>& texture) {
  auto it = materials_.find(name);
  // Plain and textured materials share this map, so give them different names: one already made by
  // colour() is returned as it is, and the texture function is not called.
  if (it != materials_.end()) return it->second;
  std::shared_ptr<engine::Material> material = colour(name, rgba);
  material->setMainTexture(texture());
  return material;
}

void Visuals::Show(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material) {
  object.AddComponent<engine::MeshFilter>(std::move(mesh));
  object.AddComponent<engine::MeshRenderer>(std::move(material));
}

}  // namespace Ridcore
