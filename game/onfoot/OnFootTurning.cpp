/*
 * Blends the body's rotation toward the camera-relative input by a fixed fraction per call and
 * reports the wanted direction even when nothing turns.
 */
#include "game/onfoot/OnFootTurning.h"

#include "engine/physics/Rigidbody.h"
#include "game/onfoot/BasicBehaviourMobile.h"

namespace Ridcore {

namespace math = engine::math;

engine::Vec3 TurnTowardInput(BasicBehaviourMobile& manager, const engine::Vec3& forward, float h, float v) {
  // A quarter turn on the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
  const engine::Vec3 right{forward.z, 0, -forward.x};
  const engine::Vec3 target = forward * v + right * h;
  engine::Rigidbody* body = manager.GetRigidBody();
  if (manager.IsMoving() && math::SqrMagnitude(target) > 1e-10f && body) {
    const engine::Quat wanted = math::LookRotation(target, math::kUp);
    body->setRotation(math::Slerp(body->rotation(), wanted, manager.settings.turnSmoothing));
    manager.SetLastDirection(target);
  }
  return target;
}

}  // namespace Ridcore
