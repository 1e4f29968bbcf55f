#include "game/onfoot/MotoCamera.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Ridcore {

namespace math = engine::math;
using engine::Vec3;

namespace {

// Critically damped approach of an angle, the target first brought within
// 180 degrees of the current value.
float DampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  float d = math::Repeat(target - current, 360.0f);
  // From 350 to 10, Repeat gives 20, so the damping aims at 370 and turns 20 degrees forward; from
  // 10 to 350 it gives 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return math::SmoothDamp(current, current + d, velocity, smoothTime, dt);
}

constexpr float kPullIn = 2;

}  // namespace

void MotoCamera::Start() { perfectMouseLook.reset(GetComponent<MotoPerfectMouseLook>()); }

bool MotoCamera::freeLookMoving() {
  if (MotoPerfectMouseLook* look = perfectMouseLook.get()) return look->movement;
  if (!loggedMissingLook_) {
    loggedMissingLook_ = true;
    world().log().warning("MotoCamera: sem MotoPerfectMouseLook no mesmo objeto; a câmera segue só a moto.");
  }
  return false;
}

void MotoCamera::LateUpdate() {
  engine::Transform* followed = target.get();
  if (!followed) return;
  engine::Transform& self = transform();
  const float dt = world().time().deltaTime();

  const float wantedHeight = followed->position().y + height;
  float currentHeight = self.position().y;
  const float wantedRotationAngle = followed->eulerAngles().y;
  float currentRotationAngle = self.eulerAngles().y;

  if (!freeLookMoving()) {
    currentRotationAngle = DampAngle(currentRotationAngle, wantedRotationAngle, yVelocity_, rotationSnapTime, dt);
  }
  // The fixed step, not the frame time: the height closes the same share of
  // the gap each frame whatever the frame rate.
  currentHeight = math::Lerp(currentHeight, wantedHeight, heightDamping * world().time().fixedDeltaTime());

  const Vec3 targetPosition = followed->position();
  Vec3 wantedPosition{targetPosition.x, currentHeight, targetPosition.z};
  usedDistance_ = DampAngle(usedDistance_, distance, zVelocity_, 0.1f, dt);
  wantedPosition += math::Rotate(math::Euler(0, currentRotationAngle, 0), Vec3{0, 0, -usedDistance_});
  self.setPosition(wantedPosition);

  self.LookAt(targetPosition + lookAtVector_, math::kUp);
  lookAtVector_ = {0, lookAtHeight, 0};
  PullInFromObstacles();
}

void MotoCamera::PullInFromObstacles() {
  engine::Transform* followed = target.get();
  if (!followed) return;
  auto* physics = world().findSystem<engine::PhysicsWorld>();
  if (!physics) return;
  const Vec3 origin = followed->position() + lookAtVector_;
  const Vec3 toCamera = transform().position() - origin;
  const Vec3 direction = math::Magnitude(toCamera) > 1e-5f ? math::Normalized(toCamera) : Vec3{0, 0, 0};
  engine::RaycastHit hit;
  if (physics->Raycast(origin, direction, hit, 0.99f * distance)) {
    // Two units short of the obstacle, but never past the look point: an
    // obstacle right behind the bike must not put the camera in front of it.
    transform().setPosition(origin + direction * std::fmax(hit.distance - kPullIn, 0.0f));
  }
}

}  // namespace Ridcore
