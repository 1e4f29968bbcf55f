/*
 * Finds an equal live shape for each one just made, using a map keyed by type and dimensions. The
 * map holds weak pointers, so a shape dies with its last user.
 */
#include "engine/physics/ShapeShare.h"

#include <btBulletDynamicsCommon.h>

#include <optional>

namespace engine {

namespace {

using Key = std::array<float, 10>;

std::optional<Key> KeyOf(const btCollisionShape& shape) {
  const btVector3& scaling = shape.getLocalScaling();
  const int type = shape.getShapeType();
  Key key{static_cast<float>(type), 0, 0, 0, 0, shape.getMargin(), scaling.x(), scaling.y(), scaling.z(), 0};
  switch (type) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      key[2] = half.x();
      key[3] = half.y();
      key[4] = half.z();
      return key;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      key[2] = static_cast<const btSphereShape&>(shape).getRadius();
      return key;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      // Without the axis, capsules of equal size along x and y would get the same key.
      key[1] = static_cast<float>(capsule.getUpAxis());
      key[2] = capsule.getRadius();
      key[3] = capsule.getHalfHeight();
      return key;
    }
    default:
      // No key means the shape is never shared.
      return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<btCollisionShape> ShapeShare::share(std::unique_ptr<btCollisionShape> made) {
  if (!made) return nullptr;
  const std::optional<Key> key = KeyOf(*made);
  if (!key) return std::shared_ptr<btCollisionShape>(std::move(made));
  std::weak_ptr<btCollisionShape>& entry = shapes_[*key];
  // The new shape is discarded here in favour of the one in use.
  if (std::shared_ptr<btCollisionShape> inUse = entry.lock()) return inUse;
  std::shared_ptr<btCollisionShape> shape(std::move(made));
  entry = shape;
  if (shapes_.size() >= sweepAt_) {
    std::erase_if(shapes_, [](const auto& item) { return item.second.expired(); });
    // The threshold grows with the survivors, so sweeps stay rare: 10 left of 64 puts the next at
    // 84 entries.
    sweepAt_ = 2 * shapes_.size() + 64;
  }
  return shape;
}

}  // namespace engine
