#pragma once
// Builds the garage's models out of primitive pieces (boxes, ellipsoids,
// tubes and capsules) placed in one holder's space, merged into one mesh.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Material;
class Transform;
class World;
}  // namespace engine

namespace Ridcore {

class PieceBuilder {
 public:
  PieceBuilder& box(const engine::Vec3& centre, const engine::Vec3& size, const engine::Vec3& degrees = {0, 0, 0});
  // An ellipsoid of these diameters.
  PieceBuilder& blob(const engine::Vec3& centre, const engine::Vec3& size, const engine::Vec3& degrees = {0, 0, 0});
  PieceBuilder& tube(const engine::Vec3& from, const engine::Vec3& to, float radius);
  // A capsule along y: `radius`, overall `height`.
  PieceBuilder& capsule(const engine::Vec3& centre, float radius, float height, const engine::Vec3& degrees = {0, 0, 0});
  std::shared_ptr<engine::Mesh> build(const std::string& name) const;

 private:
  std::vector<engine::MeshPart> parts_;
};

// One material's pieces of a model; the mesh is made once per World under `key`.
struct PieceLayer {
  std::string key;
  std::shared_ptr<engine::Material> material;
  std::function<void(PieceBuilder&)> pieces;
};

// A model object `name` under `parent` (at its origin), one child per layer.
engine::GameObject& BuildModel(engine::World& world, engine::Transform& parent, const std::string& name,
                               const std::vector<PieceLayer>& layers);

}  // namespace Ridcore
