#pragma once
// Hands out one shape for all colliders whose shapes come out the same
// (boxes, spheres and capsules of equal size and margin), so that a scene of
// many like bodies reads one shape in every step instead of one each
// (internal to the physics module). Other shapes are kept as made. Shapes
// are never changed once made, so sharing them changes nothing else.

#include <array>
#include <cstddef>
#include <map>
#include <memory>

class btCollisionShape;

namespace engine {

class ShapeShare {
 public:
  // The shape to use for one just made (itself, or an equal one in use).
  std::shared_ptr<btCollisionShape> share(std::unique_ptr<btCollisionShape> made);

 private:
  // Shape type, up axis, dimensions, margin and local scaling.
  using Key = std::array<float, 10>;
  std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
  size_t sweepAt_ = 64;  // drop entries of shapes no longer in use past this size
};

}  // namespace engine
