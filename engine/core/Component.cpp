/*
 * Binds a component to its owner's World and forwards name, tag and transform queries to that
 * owner, so components keep no copies.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component(GameObject& owner) : Object(owner.world()), gameObject_(&owner) {}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
