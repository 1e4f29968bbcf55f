/*
 * Start wires each button on its own, so one missing button does not stop the other from being
 * wired. Both clicks end in setTarget.
 */
#include "game/sceneutil/AtivarBotao.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void AtivarBotao::Start() {
  if (!SceneRefs::OnClick(activateButton, *this, [this] { ActivateObject(); })) {
    world().log().warning("Botão de ativar não foi atribuído!");
  }
  if (!SceneRefs::OnClick(deactivateButton, *this, [this] { DeactivateObject(); })) {
    world().log().warning("Botão de desativar não foi atribuído!");
  }
}

void AtivarBotao::ActivateObject() { setTarget(true); }

void AtivarBotao::DeactivateObject() { setTarget(false); }

void AtivarBotao::setTarget(bool shown) {
  // Checked at each click and not in Start, so a target assigned later still works.
  if (!targetObject) {
    world().log().warning("Nenhum objeto foi atribuído ao targetObject!");
    return;
  }
  SceneRefs::SetShown(targetObject, shown);
}

}  // namespace Ridcore
