/*
 * Ties a list of bone names to transforms and moves their local placement in and out of a Pose.
 * Names, handles and pose entries share one index, which bind sets up and capture and apply rely
 * on.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/GameObject.h"

namespace engine {

void Pose::blendToward(const Pose& other, float t) {
  // Stops at the shorter pose, so extra bones keep their values.
  for (size_t i = 0; i < positions.size() && i < other.positions.size(); ++i) {
    positions[i] = math::Lerp(positions[i], other.positions[i], t);
    rotations[i] = math::Slerp(rotations[i], other.rotations[i], t);
  }
}

std::vector<std::string> Skeleton::bind(Transform& root, const std::vector<std::string>& boneNames) {
  names_ = boneNames;
  bones_.clear();
  std::vector<std::string> missing;
  for (const std::string& name : names_) {
    Transform* bone = root.gameObject().name() == name ? &root : root.FindDeep(name);
    if (!bone) missing.push_back(name);
    // A missing bone still gets a null handle; skipping it would shift the index of each later
    // bone.
    bones_.emplace_back(bone);
  }
  return missing;
}

int Skeleton::indexOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void Skeleton::capture(Pose& out) const {
  out.positions.resize(bones_.size());
  out.rotations.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (Transform* bone = bones_[i].get()) {
      out.positions[i] = bone->localPosition();
      out.rotations[i] = bone->localRotation();
    } else {
      // Written explicitly because a reused Pose would otherwise keep stale values here.
      out.positions[i] = Vec3(0.0f);
      out.rotations[i] = math::kIdentity;
    }
  }
}

void Skeleton::apply(const Pose& pose) const {
  for (size_t i = 0; i < bones_.size() && i < pose.positions.size(); ++i) {
    if (Transform* bone = bones_[i].get()) {
      bone->setLocalPosition(pose.positions[i]);
      bone->setLocalRotation(pose.rotations[i]);
    }
  }
}

}  // namespace engine
