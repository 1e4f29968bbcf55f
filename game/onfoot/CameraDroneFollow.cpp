/*
 * Eases a trailing camera toward a moving target in the late update; wantedPosition supplies the
 * goal and LateUpdate closes part of the gap to it.
 */
#include "game/onfoot/CameraDroneFollow.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Ridcore {

namespace math = engine::math;

engine::Vec3 CameraDroneFollow::wantedPosition(const engine::Transform& followed) const {
  engine::Vec3 wanted = followed.position() + math::Rotate(followed.rotation(), offset);
  wanted.y = std::max(wanted.y, minimumHeight);
  return wanted;
}

void CameraDroneFollow::LateUpdate() {
  const engine::Transform* followed = target.get();
  if (!followed) return;
  const float dt = world().time().deltaTime();
  engine::Transform& self = transform();
  // At 50 frames per second and followSpeed 5 this covers 0.1 of the gap; the clamp stops a long
  // frame from overshooting.
  self.setPosition(math::Lerp(self.position(), wantedPosition(*followed), math::Clamp01(followSpeed * dt)));
  self.setRotation(math::Slerp(self.rotation(), followed->rotation(), rotateSpeed * dt));
}

}  // namespace Ridcore
