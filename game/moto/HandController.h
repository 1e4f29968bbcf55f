#pragma once
// A hand of the rider: its descendants are the fingers, held at their rest
// rotations or, while `isHandOpen`, straight (identity). The rest rotations
// are recorded when the hand wakes, before any pose touches them.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkBehaviour.h"

namespace Ridcore {

class HandController : public engine::NetworkBehaviour {
 public:
  explicit HandController(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // Every descendant, depth first, each parent before its children.
  std::vector<engine::Handle<engine::Transform>> fingers;
  // Their rest local rotations, in the same order.
  std::vector<engine::Quat> rotations;
  bool isHandOpen = false;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Ridcore
