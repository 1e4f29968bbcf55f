#pragma once
// Triangle geometry: positions, optional per-vertex normals and uvs, and
// indices three per triangle. Front faces are wound clockwise as seen from
// in front of them (left-handed world), so cross(b - a, c - a) points out.
// Shared between filters; revision() changes with every edit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh;

// A mesh placed by a matrix, for merging into a composite model.
struct MeshPart {
  std::shared_ptr<const Mesh> mesh;
  Mat4 transform{1.0f};
};

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  size_t vertexCount() const { return vertices_.size(); }
  size_t triangleCount() const { return triangles_.size() / 3; }

  void setVertices(std::vector<Vec3> vertices);
  void setNormals(std::vector<Vec3> normals);
  void setUVs(std::vector<Vec2> uvs);
  void setTriangles(std::vector<uint32_t> triangles);
  // Smooth normals: each vertex takes the area-weighted mean of its faces'.
  void RecalculateNormals();

  // Axis-aligned bounds of the vertices (both zero when empty).
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  // Indices in range, a whole number of triangles, normals and uvs empty or one per vertex.
  bool isValid() const;
  uint64_t revision() const { return revision_; }

  // One mesh from several placed parts (normals turned with them; mirrored
  // parts keep their faces pointing out). Parts without normals get smooth
  // ones, parts without uvs zero uvs; invalid parts are skipped.
  static std::shared_ptr<Mesh> Merge(std::string name, const std::vector<MeshPart>& parts);

 private:
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<uint32_t> triangles_;
  uint64_t revision_ = 1;
};

}  // namespace engine
