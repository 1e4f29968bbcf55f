/*
 * Maintains a tree of local positions, rotations and scales and derives world poses on demand.
 * noteWrite() advances a per-transform revision and a clock shared by the whole World; keepWorld()
 * compares them with what it last saw and recomputes just the stale links of the parent chain.
 * World-space setters convert into the parent's space and store local values, so a child follows
 * its parent without being written.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return true;
  // Meeting this transform on the way up means the move would close a loop, and the upward walks
  // in this class would never end.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      world().log().error("Cannot parent '" + name() + "' under itself or one of its children");
      return false;
    }
  }
  // The world pose has to be read while the old parent chain is still in place.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  Scene* sceneBefore = gameObject().scene();

  detachFromParent();
  parent_ = newParent;
  noteWrite();
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    gameObject().scene_ = sceneBefore;
  }

  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
      // Scale is divided per axis: a world scale of 6 under a parent scale of 2 becomes 3 locally.
      // An axis on which the parent's scale is 0 cannot be compensated and takes the world value.
      setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    } else {
      setLocalScale(worldScale);
    }
  }
  world().refreshHierarchy(gameObject());
  return true;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  noteWrite();
}

// Must follow a change to the local pose or the parent. The revision marks this transform as
// stale; the clock makes the others check their chain again, as an ancestor may have moved.
void Transform::noteWrite() {
  ++revision_;
  ++world().transformClock_;
}

// Refreshes parents first, then this transform. If a root moves, its revision differs, so it
// recomputes and its work_ goes from, say, 4 to 5; the child kept 4, so it recomputes too and
// passes the change on. In an untouched branch the numbers match and only checkedAt_ is updated.
void Transform::keepWorld() const {
  const uint64_t now = world().transformClock_;
  // No transform in the World was written since the last check, so the walk up is skipped.
  if (kept_ && checkedAt_ == now) return;
  if (parent_) parent_->keepWorld();
  // A new parent always comes with a new revision, so the parent's work
  // count is only ever compared with the same parent's.
  const bool current = kept_ && keptRevision_ == revision_ && (!parent_ || parent_->work_ == keptParentWork_);
  if (!current) {
    glm::mat3 local = glm::mat3_cast(localRotation_);
    // Scaling the columns of the rotation matrix applies scale before rotation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    if (parent_) {
      // Rotation is kept apart from the scaled matrix, and normalized so that rounding does not
      // build up along deep chains.
      worldRotation_ = math::Normalize(parent_->worldRotation_ * localRotation_);
      worldLinear_ = parent_->worldLinear_ * local;
      worldOrigin_ = parent_->worldLinear_ * localPosition_ + parent_->worldOrigin_;
      keptParentWork_ = parent_->work_;
    } else {
      worldRotation_ = localRotation_;
      worldLinear_ = local;
      worldOrigin_ = localPosition_;
    }
    keptRevision_ = revision_;
    ++work_;
    kept_ = true;
  }
  checkedAt_ = now;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Matches one child name per segment: "arm/hand" takes the first child called "arm", then "hand"
// below it. An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    // Leaving here matters: npos + 1 wraps to 0, so nothing would be removed and the last name
    // would be searched again one level down.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// Depth first: a match deep under the first child wins over a direct second child.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->name() == name) return child;
    if (Transform* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

// Also true for the transform itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts positions after removal: in a, b, c, moving a to 1 gives b, a, c. Larger
  // values put it last.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::ForEachInHierarchy(const std::function<void(Transform&)>& visit) {
  visit(*this);
  // Copied after visiting this transform, so children added by that visit are included, while
  // later reparenting does not disturb the loop.
  auto snapshot = children_;
  for (Transform* child : snapshot) child->ForEachInHierarchy(visit);
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  keepWorld();
  return worldOrigin_;
}

void Transform::setPosition(const Vec3& p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  keepWorld();
  return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(parent_ ? math::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

// A per-axis product that ignores rotation, hence inexact when a rotated child sits under an
// unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Mat4 Transform::localToWorldMatrix() const {
  keepWorld();
  Mat4 m(worldLinear_);
  m[3] = Vec4(worldOrigin_, 1.0f);
  return m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& local) const {
  keepWorld();
  return worldLinear_ * local + worldOrigin_;
}

// Undoes the chain from the outermost ancestor inward: offset, rotation, then scale. For an
// unrotated root at x = 10 with scale 2, world x 14 gives (14 - 10) / 2 = 2. An axis scaled to 0
// yields 0 instead of a division by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  const Vec3 unrotated = math::Rotate(math::Inverse(localRotation_), inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::InverseTransformDirection(const Vec3& worldDir) const {
  return math::Rotate(math::Inverse(rotation()), worldDir);
}

Vec3 Transform::TransformVector(const Vec3& local) const {
  keepWorld();
  return worldLinear_ * local;
}

// Like the point version but without subtracting positions, since a vector is a displacement.
Vec3 Transform::InverseTransformVector(const Vec3& worldVec) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformVector(worldVec) : worldVec;
  const Vec3 unrotated = math::Rotate(math::Inverse(localRotation_), inParent);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  setPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulers, Space relativeTo) {
  const Quat q = math::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  const Quat q = math::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = math::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: position x = 3 around x = 1, turned 180 degrees about y,
  // changes offset 2 to -2 and lands at x = -1.
  setPosition(point + math::Rotate(q, position() - point));
  setRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation is left
  // alone.
  if (math::SqrMagnitude(dir) < 1e-12f) return;
  setRotation(math::LookRotation(dir, worldUp));
}

}  // namespace engine
