#pragma once
// Each controlled object mirrors, every frame, whether the checked object of
// the same index is active in the hierarchy. Lists of different lengths are
// a scene error: logged, and nothing changes.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>

namespace Ridcore {

class ActivateOnOtherActive : public engine::Behaviour {
 public:
  explicit ActivateOnOtherActive(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::GameObject>> objectsToCheck;
  std::vector<engine::Handle<engine::GameObject>> objectsToControl;

 protected:
  void Update() override;
};

}  // namespace Ridcore
