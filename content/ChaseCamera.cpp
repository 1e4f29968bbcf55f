#include "content/ChaseCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"
#include "game/onfoot/MotoCamera.h"

namespace Ridcore::ChaseCamera {

engine::GameObject& Build(engine::World& world) {
  engine::GameObject& camera = world.CreateGameObject("Main Camera");
  camera.setTag(Tags::kMainCamera);
  camera.transform().SetPositionAndRotation({0, 2.5f, -6}, engine::math::Euler(12, 0, 0));
  camera.AddComponent<engine::Camera>();
  // A street bike is small: follow it closer than the component's defaults.
  auto& chase = camera.AddComponent<MotoCamera>();
  chase.distance = 6;
  chase.height = 2;
  chase.lookAtHeight = 1;
  return camera;
}

}  // namespace Ridcore::ChaseCamera
