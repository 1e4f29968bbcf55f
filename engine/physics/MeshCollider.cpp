/*
 * Turns a triangle mesh into packed arrays for Bullet, builds one unscaled bounding volume tree
 * over them, and wraps that tree in a light shape for each scale asked for. Pointers run from the
 * wrapper to the tree, to the array descriptor, to the packed arrays, so setMesh keeps the old set
 * until shapeChanged has run.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

MeshCollider::MeshCollider(GameObject& owner) : Collider(owner) {}

// Done here because the tree and the arrays still exist; members are destroyed only after this
// body has run.
MeshCollider::~MeshCollider() { leavePhysics(); }

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  // The current shape points into the current arrays: keep them alive until
  // the shape has been replaced.
  std::vector<float> oldVertices = std::move(packedVertices_);
  std::vector<int> oldIndices = std::move(packedIndices_);
  std::unique_ptr<btTriangleIndexVertexArray> oldData = std::move(meshData_);
  // Locals are destroyed in reverse order, so the old tree goes before the arrays it points into.
  std::unique_ptr<btBvhTriangleMeshShape> oldTree = std::move(tree_);
  packedVertices_.clear();
  packedIndices_.clear();

  bool valid = indices.size() % 3 == 0;
  for (uint32_t index : indices) valid = valid && index < vertices.size();
  if (!valid) {
    world().log().error("MeshCollider on '" + name() + "': triangle indices do not fit the vertices");
    vertices.clear();
    indices.clear();
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  if (!indices_.empty()) {
    packedVertices_.reserve(vertices_.size() * 3);
    for (const Vec3& v : vertices_) packedVertices_.insert(packedVertices_.end(), {v.x, v.y, v.z});
    packedIndices_.assign(indices_.begin(), indices_.end());
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(packedIndices_.size() / 3), packedIndices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), packedVertices_.data(), static_cast<int>(3 * sizeof(float)));
    tree_ = std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
  }
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale) const {
  // Without a tree, as after an empty or rejected mesh, there is no shape to offer.
  if (!tree_) return nullptr;
  // The tree is built once per mesh; each scale wraps it.
  return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), bullet::ToBt(scale));
}

}  // namespace engine
