/*
 * Sets one camera object on and the other off at start, then inverts each flag per click, so the
 * two stay opposite only while nothing else changes one of them.
 */
#include "game/onfoot/TrocarCameraAndar.h"

#include "engine/core/GameObject.h"

namespace Ridcore {

void TrocarCameraAndar::Start() {
  if (engine::Camera* first = camera1.get()) first->gameObject().SetActive(true);
  if (engine::Camera* second = camera2.get()) second->gameObject().SetActive(false);
  if (engine::Button* button = toggleButton.get()) button->onClick().AddListener(*this, [this] { ToggleCameras(); });
}

void TrocarCameraAndar::ToggleCameras() {
  for (const engine::Handle<engine::Camera>& camera : {camera1, camera2}) {
    if (engine::Camera* c = camera.get()) c->gameObject().SetActive(!c->gameObject().activeSelf());
  }
}

}  // namespace Ridcore
