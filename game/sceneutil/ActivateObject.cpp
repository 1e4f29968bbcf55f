/*
 * Binds the button's click at start to a flip of isObjectActive, then applies that flag to the
 * target object.
 */
#include "game/sceneutil/ActivateObject.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ActivateObject::Start() {
  SceneRefs::OnClick(button, *this, [this] { ToggleObjectActivation(); });
}

void ActivateObject::ToggleObjectActivation() {
  isObjectActive = !isObjectActive;
  SceneRefs::SetShown(objectToActivate, isObjectActive);
}

}  // namespace Ridcore
