#include "content/ChaseCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"
#include "game/onfoot/MotoCamera.h"
#include "game/onfoot/MotoPerfectMouseLook.h"
#include "game/onfoot/MotoTPSCamSwitch.h"

namespace Ridcore::ChaseCamera {

engine::GameObject& Build(engine::World& world) {
  engine::GameObject& camera = world.CreateGameObject("Main Camera");
  camera.setTag(Tags::kMainCamera);
  camera.transform().SetPositionAndRotation({0, 2.5f, -6}, engine::math::Euler(12, 0, 0));
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<engine::AudioListener>();
  // A street bike is small: follow it closer than the component's defaults.
  // The free look first: the chase camera then places the camera at the
  // yaw the look gave it and looks at the bike.
  camera.AddComponent<MotoPerfectMouseLook>().autoRotate = true;
  auto& chase = camera.AddComponent<MotoCamera>();
  chase.distance = 6;
  chase.height = 2;
  chase.lookAtHeight = 1;
  camera.AddComponent<MotoTPSCamSwitch>();
  return camera;
}

}  // namespace Ridcore::ChaseCamera
