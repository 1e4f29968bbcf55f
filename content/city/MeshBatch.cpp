/*
 * Gathers the quads, triangles and placed meshes of one material and turns them into a single
 * mesh. The quad and triangle calls append to the same vertex, normal, uv and index arrays, the
 * box helpers go through quad, and placed meshes are kept aside with their matrices until build
 * joins both stores. Building leaves the batch unchanged, so more can be added afterwards. The
 * vertex, normal and uv arrays must stay equally long, because one index addresses all three.
 */
#include "content/city/MeshBatch.h"

#include <cmath>

namespace Ridcore {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

void MeshBatch::quad(const Vec3& origin, const Vec3& u, const Vec3& v, const Vec3& normal, const Vec2& tile,
                     const Vec2& uvOrigin) {
  const auto base = static_cast<uint32_t>(vertices_.size());
  // Uvs count repeats, not metres: a 6 m edge with a 2 m tile spans 3. Both tile sizes must be
  // non-zero.
  const Vec2 span{math::Magnitude(u) / tile.x, math::Magnitude(v) / tile.y};
  const Vec3 corners[4] = {origin, origin + u, origin + u + v, origin + v};
  const Vec2 uvs[4] = {uvOrigin, uvOrigin + Vec2(span.x, 0), uvOrigin + span, uvOrigin + Vec2(0, span.y)};
  const Vec3 n = math::Normalized(normal);
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back(corners[i]);
    normals_.push_back(n);
    uvs_.push_back(uvs[i]);
  }
  // Front faces wind so that cross(b - a, c - a) points out.
  const bool along = math::Dot(math::Cross(u, v), n) >= 0;
  const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
  for (const uint32_t i : along ? order : flipped) triangles_.push_back(base + i);
}

void MeshBatch::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, float tile) {
  const Vec3 n = math::Normalized(normal);
  // The cross product's length is twice the area. Returning before anything is appended keeps the
  // arrays in step.
  if (math::Magnitude(math::Cross(b - a, c - a)) < 1e-6f) return;
  // Plane axes: any direction across the normal, and the one across both.
  const Vec3 axisU = math::Normalized(std::fabs(n.y) < 0.9f ? math::Cross(math::kUp, n) : math::Cross(n, math::kRight));
  const Vec3 axisV = math::Cross(n, axisU);
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (const Vec3& p : {a, b, c}) {
    vertices_.push_back(p);
    normals_.push_back(n);
    // Measured from the world origin, not from a corner, so neighbouring triangles with the same
    // plane, normal and tile continue the texture.
    uvs_.push_back(Vec2(math::Dot(p, axisU), math::Dot(p, axisV)) / tile);
  }
  const bool along = math::Dot(math::Cross(b - a, c - a), n) >= 0;
  triangles_.insert(triangles_.end(), {base, base + (along ? 1u : 2u), base + (along ? 2u : 1u)});
}

void MeshBatch::walls(const Vec3& min, const Vec3& max, const Vec2& tile) {
  const Vec3 size = max - min;
  const Vec3 up{0, size.y, 0};
  quad(min, {size.x, 0, 0}, up, {0, 0, -1}, tile);                     // south
  quad({max.x, min.y, min.z}, {0, 0, size.z}, up, {1, 0, 0}, tile);    // east
  quad({max.x, min.y, max.z}, {-size.x, 0, 0}, up, {0, 0, 1}, tile);   // north
  quad({min.x, min.y, max.z}, {0, 0, -size.z}, up, {-1, 0, 0}, tile);  // west
}

void MeshBatch::top(const Vec3& min, const Vec3& max, float tile) {
  // The uvs start at the box's world position: x from 3 to 7 with a tile of 2 runs from 1.5 to
  // 3.5, so adjoining tops line up.
  quad({min.x, max.y, min.z}, {max.x - min.x, 0, 0}, {0, 0, max.z - min.z}, {0, 1, 0}, {tile, tile},
       {min.x / tile, min.z / tile});
}

void MeshBatch::part(std::shared_ptr<const engine::Mesh> mesh, const engine::Mat4& placement) {
  parts_.push_back({std::move(mesh), placement});
}

std::shared_ptr<engine::Mesh> MeshBatch::build(const std::string& name) const {
  auto quads = std::make_shared<engine::Mesh>(name);
  quads->setVertices(vertices_);
  quads->setNormals(normals_);
  quads->setUVs(uvs_);
  quads->setTriangles(triangles_);
  if (parts_.empty()) return quads;
  std::vector<engine::MeshPart> all = parts_;
  // The quads are already in the batch's space, hence the identity matrix.
  if (!vertices_.empty()) all.push_back({quads, engine::Mat4(1.0f)});
  return engine::Mesh::Merge(name, all);
}

}  // namespace Ridcore
