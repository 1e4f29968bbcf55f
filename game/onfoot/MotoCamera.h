#pragma once
// The bike's chase camera on the riding scene's main camera. The owned bike
// makes itself the camera's target when it starts.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Ridcore {

class MotoCamera : public engine::Behaviour {
 public:
  explicit MotoCamera(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // What the camera follows.
  engine::Handle<engine::Transform> target;
};

}  // namespace Ridcore
