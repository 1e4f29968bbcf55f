#pragma once
// A named node of a scene: a Transform, a tag, a layer, an active flag and an
// ordered list of components. Created through World::CreateGameObject and
// owned by the World; reference it through Handle<GameObject>.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  // 0..31; out-of-range values are clamped.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // The scene the object's root belongs to.
  Scene* scene() const;

  // Adds a component constructed as T(GameObject&, args...). Outside a scene
  // load or instantiate, its Awake/OnEnable run before this returns when the
  // object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *component;
    components_.push_back(std::move(component));
    onComponentAdded(ref);
    return ref;
  }

  // First component of type T (Transform included), or nullptr.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) {
      if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) return t;
    }
    for (auto& c : components_) {
      if (c->isDestroying()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->isDestroying()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Self first, then descendants depth first; inactive objects skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visitHierarchy(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visitHierarchy(includeInactive, [&](const GameObject& go) {
      auto part = go.GetComponents<T>();
      out.insert(out.end(), part.begin(), part.end());
      return false;
    });
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  void onComponentAdded(Component& c);
  // Visits self and descendants until `visit` returns true.
  template <class F>
  bool visitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    if (visit(*this)) return true;
    for (Transform* child : transform_.children()) {
      if (child->gameObject().visitHierarchy(includeInactive, visit)) return true;
    }
    return false;
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool pendingAwake_ = false;
  Scene* scene_ = nullptr;  // meaningful on roots
  size_t listIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
