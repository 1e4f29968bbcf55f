/*
 * Stores triangle geometry, derives normals and bounds from it, and bakes several placed meshes
 * into one. The setters replace whole arrays without checking them, so the arrays may disagree
 * while a mesh is being filled; isValid tells whether they fit together, and Merge asks it before
 * indexing.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::setVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  ++revision_;
}

void Mesh::setNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  ++revision_;
}

void Mesh::setUVs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  ++revision_;
}

void Mesh::setTriangles(std::vector<uint32_t> triangles) {
  triangles_ = std::move(triangles);
  ++revision_;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(vertices_.size(), Vec3(0.0f));
  // The bound leaves out an incomplete last triple: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Summed without normalising, so a face of area 3 pulls its vertices' normals three times as
    // hard as one of area 1.
    const Vec3 face = math::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);  // length = 2 x area
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vec3& n : normals) n = math::Normalized(n);
  setNormals(std::move(normals));
}

Vec3 Mesh::boundsMin() const {
  if (vertices_.empty()) return Vec3(0.0f);
  // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
  // it.
  Vec3 low = vertices_.front();
  for (const Vec3& v : vertices_) low = glm::min(low, v);
  return low;
}

Vec3 Mesh::boundsMax() const {
  if (vertices_.empty()) return Vec3(0.0f);
  Vec3 high = vertices_.front();
  for (const Vec3& v : vertices_) high = glm::max(high, v);
  return high;
}

bool Mesh::isValid() const {
  if (triangles_.size() % 3 != 0) return false;
  if (!normals_.empty() && normals_.size() != vertices_.size()) return false;
  if (!uvs_.empty() && uvs_.size() != vertices_.size()) return false;
  return std::all_of(triangles_.begin(), triangles_.end(), [&](uint32_t i) { return i < vertices_.size(); });
}

std::shared_ptr<Mesh> Mesh::Merge(std::string name, const std::vector<MeshPart>& parts) {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> triangles;
  for (const MeshPart& part : parts) {
    if (!part.mesh || !part.mesh->isValid()) continue;
    const Mesh& mesh = *part.mesh;
    // Read before this part's vertices are added: after a first part of 24 vertices, index 0 of
    // the next becomes 24.
    const auto base = static_cast<uint32_t>(vertices.size());
    const glm::mat3 linear(part.transform);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: with
    // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    std::vector<Vec3> partNormals = mesh.normals();
    if (partNormals.empty()) {
      // Works on a copy because the part's mesh is const and may be shared.
      Mesh smoothed(mesh);
      smoothed.RecalculateNormals();
      partNormals = smoothed.normals();
    }
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
      vertices.push_back(Vec3(part.transform * Vec4(mesh.vertices()[i], 1.0f)));
      normals.push_back(math::Normalized(normalMatrix * partNormals[i]));
      uvs.push_back(mesh.uvs().empty() ? Vec2(0.0f) : mesh.uvs()[i]);
    }
    // A mirroring matrix turns the winding inside out; swap to keep faces outward.
    const bool mirrored = glm::determinant(linear) < 0;
    for (size_t t = 0; t < mesh.triangles().size(); t += 3) {
      const uint32_t a = mesh.triangles()[t], b = mesh.triangles()[t + 1], c = mesh.triangles()[t + 2];
      triangles.insert(triangles.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
  }
  auto merged = std::make_shared<Mesh>(std::move(name));
  merged->setVertices(std::move(vertices));
  merged->setUVs(std::move(uvs));
  merged->setTriangles(std::move(triangles));
  merged->setNormals(std::move(normals));
  return merged;
}

}  // namespace engine
