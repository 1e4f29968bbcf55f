#pragma once
// Procedural meshes, centred on the origin, with normals and uvs: the
// building blocks of the content's models (merge them with Mesh::Merge).
// Round shapes stand along y; the plane lies in x-z facing +y.

#include <memory>

#include "engine/render/Mesh.h"

namespace engine::primitives {

std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1, 1, 1));
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
// `height` is end to end, caps included (at least 2 x radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int subdivisions = 1);

}  // namespace engine::primitives
