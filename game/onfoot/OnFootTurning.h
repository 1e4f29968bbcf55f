#pragma once
// The turning rule walking and flying share: with the camera's forward axis
// f and right = (f.z, 0, -f.x), the wanted direction is f v + right h; while
// the manager reports movement and that direction is not zero, the body
// slerps toward it by the manager's turnSmoothing and it becomes the last
// direction. Returns the direction.

#include "engine/math/Math.h"

namespace Ridcore {

class BasicBehaviourMobile;

engine::Vec3 TurnTowardInput(BasicBehaviourMobile& manager, const engine::Vec3& cameraForward, float h, float v);

}  // namespace Ridcore
