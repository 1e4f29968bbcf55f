#pragma once
// The bones an animator poses: named transforms under the model root, found
// by name (depth first, the root included), and their local placement as a
// Pose that clips are sampled into and blended.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

// Local placement of every bone of a skeleton, by bone index.
struct Pose {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;

  // Each bone moves the fraction t from this pose toward `other`.
  void blendToward(const Pose& other, float t);
};

class Skeleton {
 public:
  // Binds each name to the first transform of that name under `root`.
  // Returns the names that were not found.
  std::vector<std::string> bind(Transform& root, const std::vector<std::string>& boneNames);

  size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  const std::string& boneName(size_t index) const { return names_[index]; }
  // Index of a bound name, or -1.
  int indexOf(std::string_view name) const;
  // The bone's transform, or null when it was not found or has died.
  Transform* bone(size_t index) const { return bones_[index].get(); }

  // Reads the current local placement of every bone (missing ones keep identity).
  void capture(Pose& out) const;
  // Writes the pose back to the bones that are alive.
  void apply(const Pose& pose) const;

 private:
  std::vector<std::string> names_;
  std::vector<Handle<Transform>> bones_;
};

}  // namespace engine
