/*
 * Each LateUpdate copies the pose and lens of the highest-priority live rig onto the Camera of its
 * own object; without a rig or a camera it changes nothing.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookRig.h"

namespace engine {

FreeLookRig* CameraBrain::activeRig() const {
  FreeLookRig* best = nullptr;
  for (FreeLookRig* rig : FreeLookRig::liveRigs(world())) {
    // Strictly greater, so among equal priorities the first rig in the list wins.
    if (!best || rig->priority > best->priority) best = rig;
  }
  return best;
}

Camera* CameraBrain::outputCamera() const { return GetComponent<Camera>(); }

void CameraBrain::LateUpdate() {
  FreeLookRig* rig = activeRig();
  Camera* camera = outputCamera();
  if (!rig || !camera) return;
  camera->transform().SetPositionAndRotation(rig->transform().position(), rig->transform().rotation());
  camera->fieldOfView = rig->lens.fieldOfView;
  camera->nearClipPlane = rig->lens.nearClipPlane;
  camera->farClipPlane = rig->lens.farClipPlane;
}

}  // namespace engine
