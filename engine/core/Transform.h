#pragma once
// Placement of a game object in its parent's space, and the hierarchy.
// World placement is derived from the parent chain on demand and kept once
// worked out (the world rotation, and the world matrix that places points).
// A write costs the same however many objects hang below: it raises this
// transform's revision and its World's transform clock. A read trusts what
// it kept while the clock stands still, and otherwise checks its chain up
// to the first ancestor already checked at this clock, working out again
// only what changed.
//
// Change signal: revision() rises whenever this transform's own placement
// or its parent changes (every setter, reparenting, detaching); it stays
// put when nothing was written. A transform's world placement can only
// have changed when the revision of it or of one of its ancestors rose
// (TransformWatch.h remembers a chain and tells).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  explicit Transform(GameObject& owner) : Component(owner) {}

  // ---- Hierarchy ----
  Transform* parent() const { return parent_; }
  // Reparents; keeps the world placement when worldPositionStays, else the
  // local one. Refuses (and returns false) to parent under itself or a descendant.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a slash-separated path of names ("Body/Rim").
  Transform* Find(std::string_view path) const;
  // First descendant (depth first, self excluded) with this name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  // Depth first, pre-order, self first.
  void ForEachInHierarchy(const std::function<void(Transform&)>& visit);

  // ---- Local placement ----
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    noteWrite();
  }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = math::Normalize(q);
    noteWrite();
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    noteWrite();
  }
  Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::Euler(e)); }

  // Rises with every change of the local placement or the parent.
  uint32_t revision() const { return revision_; }

  // ---- World placement ----
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(math::Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 lossyScale() const;
  Vec3 right() const { return math::Rotate(rotation(), math::kRight); }
  Vec3 up() const { return math::Rotate(rotation(), math::kUp); }
  Vec3 forward() const { return math::Rotate(rotation(), math::kForward); }
  void setForward(const Vec3& f) { setRotation(math::LookRotation(f, math::kUp)); }
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // ---- Conversions ----
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Directions ignore scale; vectors include it.
  Vec3 TransformDirection(const Vec3& local) const { return math::Rotate(rotation(), local); }
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;
  Vec3 InverseTransformVector(const Vec3& world) const;

  // ---- Motion ----
  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vec3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);

 private:
  friend class GameObject;
  friend class World;
  void detachFromParent();
  // Raises the revision and the World's transform clock.
  void noteWrite();
  // Makes the kept world placement current: points map to
  // worldLinear_ * p + worldOrigin_, and worldRotation_ is the rotation.
  void keepWorld() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint32_t revision_ = 0;
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable glm::mat3 worldLinear_{1.0f};
  mutable Vec3 worldOrigin_{0, 0, 0};
  mutable uint64_t checkedAt_ = 0;      // the World's transform clock when last found current
  mutable uint32_t keptRevision_ = 0;   // this revision the kept placement was worked out from
  mutable uint32_t keptParentWork_ = 0; // the parent's work count it was worked out from
  mutable uint32_t work_ = 0;           // rises with every working out, for the children
  mutable bool kept_ = false;
};

}  // namespace engine
