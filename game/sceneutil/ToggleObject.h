#pragma once
// Toggles one object by a held flag that starts at `StartActive`.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class ToggleObject : public engine::Behaviour {
 public:
  explicit ToggleObject(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> Object2Toggle;
  bool StartActive = false;
  bool toggle = false;

  void Toggle();

 protected:
  void Start() override;
};

}  // namespace Ridcore
