#pragma once
// A camera that trails a target late in the frame, after it moved: its
// wanted place is the target's position plus `offset` turned by the
// target's rotation, never lower than `minimumHeight`; the position eases
// toward it at `followSpeed` and the rotation toward the target's at
// `rotateSpeed` (rates per second). Without a target it stays put.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Ridcore {

class CameraDroneFollow : public engine::Behaviour {
 public:
  explicit CameraDroneFollow(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Transform> target;
  engine::Vec3 offset{0, 0, 0};  // in the target's own frame
  float followSpeed = 5;
  float rotateSpeed = 5;
  float minimumHeight = 1;  // lowest world y of the wanted position

  // Where the camera is heading for the target's present placement.
  engine::Vec3 wantedPosition(const engine::Transform& followed) const;

 protected:
  void LateUpdate() override;
};

}  // namespace Ridcore
