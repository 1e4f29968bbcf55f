#pragma once
// A part of a game object's behaviour or data. Components are created by
// GameObject::AddComponent and destroyed with their object or by
// World::Destroy (deferred to the end of the frame).
//
// Lifecycle callbacks every component may override:
//   Awake     once, when its object is first active in the hierarchy (at the
//             end of the scene load or instantiate that built it, or inside
//             AddComponent at run time); also for disabled behaviours.
//   OnEnable  each time it becomes enabled and active (right after Awake).
//   OnDisable each time it stops being enabled and active, and before OnDestroy.
//   OnDestroy when it dies, if it was ever awake.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The object's name.
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  // Whether the component itself is switched on (always true for plain
  // components; behaviours and colliders can be switched off).
  virtual bool enabledSelf() const { return true; }
  // Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool isAwake() const { return awoken_; }
  // Destroy requested (it dies at the end of the frame).
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  explicit Component(GameObject& owner);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_;
  bool awoken_ = false;
  bool live_ = false;
  bool destroying_ = false;
};

}  // namespace engine
