#pragma once
// Meshes and materials of the built-in models, made once per World and
// shared by every object that shows them.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Texture;
class World;
}  // namespace engine

namespace Ridcore {

class Visuals {
 public:
  static Visuals& Of(engine::World& world);

  // The mesh registered under `key`, made by `make` on first use.
  std::shared_ptr<engine::Mesh> mesh(const std::string& key,
                                     const std::function<std::shared_ptr<engine::Mesh>()>& make);
  // A plain material of this colour.
  std::shared_ptr<engine::Material> colour(const std::string& name, const engine::Vec4& rgba);

  // A material of this colour showing `texture` (which it tints), made on first use.
  std::shared_ptr<engine::Material> textured(const std::string& name, const engine::Vec4& rgba,
                                             const std::function<std::shared_ptr<engine::Texture>()>& texture);

  // Adds a mesh filter and renderer showing `mesh` in `material`.
  static void Show(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material);

 private:
  std::map<std::string, std::shared_ptr<engine::Mesh>> meshes_;
  std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};

}  // namespace Ridcore
