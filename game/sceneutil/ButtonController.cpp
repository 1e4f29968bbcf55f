/*
 * Maps pointer down to hiding and pointer up to showing; Start only reports a missing reference.
 */
#include "game/sceneutil/ButtonController.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ButtonController::Start() {
  if (!objectToToggle) world().log().error("O objectToToggle não foi atribuído ao ButtonController.");
}

void ButtonController::OnPointerDown(engine::PointerEventData&) { SceneRefs::Hide(objectToToggle); }

// Shows the object whatever its state was before the press.
void ButtonController::OnPointerUp(engine::PointerEventData&) { SceneRefs::Show(objectToToggle); }

}  // namespace Ridcore
