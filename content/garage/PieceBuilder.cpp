/*
 * Collects scaled, turned and placed primitives as mesh parts and merges them into one mesh.
 * BuildModel runs a layer's function on a fresh builder, gives the result the layer's material and
 * hangs it under the model object. The mesh is stored under the layer's key, so layers with one
 * key must describe one shape.
 */
#include "content/garage/PieceBuilder.h"

#include "content/Visuals.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"

namespace Ridcore {

namespace math = engine::math;
using engine::Vec3;

PieceBuilder& PieceBuilder::box(const Vec3& centre, const Vec3& size, const Vec3& degrees) {
  static const std::shared_ptr<const engine::Mesh> unit = engine::primitives::Box({1, 1, 1});
  parts_.push_back({unit, math::TRS(centre, math::Euler(degrees), size)});
  return *this;
}

PieceBuilder& PieceBuilder::blob(const Vec3& centre, const Vec3& size, const Vec3& degrees) {
  // Radius 0.5 makes the sphere one unit across, so size reads as diameters.
  static const std::shared_ptr<const engine::Mesh> sphere = engine::primitives::Sphere(0.5f, 18, 12);
  parts_.push_back({sphere, math::TRS(centre, math::Euler(degrees), size)});
  return *this;
}

PieceBuilder& PieceBuilder::tube(const Vec3& from, const Vec3& to, float radius) {
  static const std::shared_ptr<const engine::Mesh> cylinder = engine::primitives::Cylinder(1, 1, 14);
  const Vec3 along = to - from;
  // Centred midway and stretched along y before being turned: a tube from y 0.125 to 0.16 is
  // centred at 0.1425 with length 0.035. The two ends must differ, or there is no direction to
  // turn to.
  parts_.push_back({cylinder, math::TRS((from + to) * 0.5f, math::FromToRotation(math::kUp, along),
                                        {radius, math::Magnitude(along), radius})});
  return *this;
}

PieceBuilder& PieceBuilder::capsule(const Vec3& centre, float radius, float height, const Vec3& degrees) {
  // Made at full size, as scaling a shared capsule unevenly would squash its round ends.
  parts_.push_back({engine::primitives::Capsule(radius, height, 16, 6), math::TRS(centre, math::Euler(degrees), {1, 1, 1})});
  return *this;
}

std::shared_ptr<engine::Mesh> PieceBuilder::build(const std::string& name) const {
  return engine::Mesh::Merge(name, parts_);
}

engine::GameObject& BuildModel(engine::World& world, engine::Transform& parent, const std::string& name,
                               const std::vector<PieceLayer>& layers) {
  engine::GameObject& model = world.CreateGameObject(name, &parent);
  for (const PieceLayer& layer : layers) {
    engine::GameObject& piece = world.CreateGameObject(layer.key, &model.transform());
    Visuals::Show(piece, Visuals::Of(world).mesh("garagem." + layer.key, [&] {
      PieceBuilder builder;
      layer.pieces(builder);
      return builder.build(layer.key);
    }), layer.material);
  }
  return model;
}

}  // namespace Ridcore
