/*
 * Applies a slider value as the far clip distance of one camera. Start fills in the handles the
 * scene left unset and subscribes to the slider, while a coroutine looks for the free-look rig
 * later. UpdateMapRendering picks its target anew on each change, so the target can differ between
 * two moves of the slider.
 */
#include "game/shell/CameraRenderController.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/text/CurrentCulture.h"

namespace Ridcore {

void CameraRenderController::Start() {
  if (!configSlider || !mapObject) {
    world().log().error("Slider ou MapObject não foram configurados.");
    return;
  }
  if (!targetCamera) targetCamera.reset(engine::Camera::main(world()));
  // Only a brain on the target camera's own object is found, so the camera has to be resolved
  // first.
  if (!vistrelBrain && targetCamera) vistrelBrain.reset(targetCamera->gameObject().GetComponent<engine::CameraBrain>());
  configSlider->onValueChanged().AddListener(*this, [this](float v) { UpdateMapRendering(v); });
  // Until this search ends, slider changes go to whichever target is already linked.
  StartCoroutine(findFreeLook());
}

engine::Routine CameraRenderController::findFreeLook() {
  co_await engine::WaitForSeconds{1};
  if (freeLookCameraTag.empty()) co_return;
  engine::GameObject* object = world().FindWithTag(freeLookCameraTag);
  if (!object) {
    world().log().error("Nenhum objeto foi encontrado com a tag " + freeLookCameraTag);
    co_return;
  }
  // Replaces a rig assigned earlier, and leaves the handle empty when the object has no such
  // component.
  freeLookCamera.reset(object->GetComponent<engine::FreeLookRig>());
  if (freeLookCamera) {
    world().log().info("Vistrel FreeLook Camera encontrada e vinculada automaticamente após atraso.");
  } else {
    world().log().error("Nenhuma Vistrel FreeLook foi encontrada no objeto com a tag " + freeLookCameraTag);
  }
}

void CameraRenderController::UpdateMapRendering(float value) {
  const std::string shown = engine::CurrentCulture(world()).formatGeneral(value);
  if (freeLookCamera) {
    freeLookCamera->lens.farClipPlane = value;
    world().log().info("Distância de renderização ajustada para " + shown + " na Vistrel FreeLook.");
  } else if (vistrelBrain && vistrelBrain->isRigActive()) {
    world().log().info("VistrelBrain ativo. Ajustando a câmera controlada pelo Vistrel.");
    engine::Camera* output = vistrelBrain->outputCamera();
    if (!output) {
      world().log().error("A câmera controlada pelo Vistrel não foi encontrada.");
      // A live rig without an output camera ends the change here; targetCamera is not tried
      // instead.
      return;
    }
    output->farClipPlane = value;
    world().log().info("Distância de renderização ajustada para " + shown + " na câmera controlada pelo Vistrel.");
  } else if (targetCamera) {
    world().log().info("Ajustando a câmera principal.");
    targetCamera->farClipPlane = value;
    world().log().info("Distância de renderização ajustada para " + shown + " na câmera principal.");
  }
}

}  // namespace Ridcore
