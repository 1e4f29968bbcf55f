#pragma once
// A static triangle mesh (the city ground and buildings): vertices in the
// object's local space and three indices per triangle. A mesh collider never
// becomes part of a body; under one it stays standalone and follows its
// transform like a static collider moved by code. Queries hit both faces.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider : public Collider {
 public:
  explicit MeshCollider(GameObject& owner);
  ~MeshCollider() override;

  // Replaces the mesh; indices beyond the vertices or a count that is not a
  // multiple of three leave the collider without a shape (and log an error).
  void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 protected:
  std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
  bool canJoinBody() const override { return false; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<float> packedVertices_;  // xyz triples for Bullet
  std::vector<int> packedIndices_;
  std::unique_ptr<btTriangleIndexVertexArray> meshData_;
  std::unique_ptr<btBvhTriangleMeshShape> tree_;  // unscaled
};

}  // namespace engine
