#pragma once
// Prunes the parts of a networked object that only its owner's copy needs.
// When it starts on a copy spawned for another peer, it destroys the listed
// components and then the listed objects, in list order (at the end of that
// frame). The owner's copy, and an object that is not network-spawned (a
// scene without a session, where the local player is the only one), keep
// everything.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"

namespace Ridcore {

class RemoveComponents : public engine::NetworkBehaviour {
 public:
  explicit RemoveComponents(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // Components of the object or its children that only the owner keeps.
  std::vector<engine::Handle<engine::Component>> components;
  // Children of the object that only the owner keeps.
  std::vector<engine::Handle<engine::GameObject>> objects;

 protected:
  void Start() override;
};

}  // namespace Ridcore
