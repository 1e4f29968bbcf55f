#pragma once
// On the ragdoll template's root: the ragdoll's own camera object, inactive
// in the template; only the fallen bike's owner switches it on.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class CameraHolder : public engine::Component {
 public:
  explicit CameraHolder(engine::GameObject& owner) : engine::Component(owner) {}

  engine::Handle<engine::GameObject> camera;
};

}  // namespace Ridcore
