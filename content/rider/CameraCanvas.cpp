/*
 * Gives a bike its second view and the button that toggles it. The camera is made first, because
 * the TrocarCamera on the canvas has to point at it before a press can reach SwitchCamera. Camera
 * and canvas are both children of the bike, so they move with it.
 */
#include "content/rider/CameraCanvas.h"

#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/onfoot/TrocarCamera.h"

namespace Ridcore::CameraCanvas {

using engine::GameObject;

void Build(engine::World& world, GameObject& bike) {
  GameObject& second = world.CreateGameObject(kSecondCamera, &bike.transform());
  // Behind and above the rider's helmet, looking down the road.
  second.transform().setLocalPosition({0, 2.5f, -0.8f});
  auto& camera = second.AddComponent<engine::Camera>();
  camera.depth = kSecondCameraDepth;
  camera.fieldOfView = 70;
  camera.nearClipPlane = 0.1f;
  // Only the object is switched off; TrocarCamera keeps its reference to the camera on it.
  second.SetActive(false);

  engine::Canvas& canvas = FrontDoorUi::MakeCanvas(world, Tags::kCameraCanvasName, 1, &bike.transform());
  auto& pair = canvas.gameObject().AddComponent<TrocarCamera>();
  pair.camera2.reset(&camera);
  engine::Button& button = FrontDoorUi::MakeButton(world, kCameraButton, canvas.transform(),
                                                   {{1, 1}, {-500, -65}, {240, 84}}, "Câmera");
  button.onClick().AddListener(pair, [&pair] { pair.SwitchCamera(); });
}

}  // namespace Ridcore::CameraCanvas
