/*
 * Implements the parts of a game object that need the World, which is told of active flag changes
 * and added components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : Object(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world().refreshHierarchy(*this);
}

// Climbs to the root because scene_ on a child is not kept meaningful.
Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

void GameObject::onComponentAdded(Component& c) { world().onComponentAdded(*this, c); }

}  // namespace engine
