/*
 * Both clicks end in apply, which sets the object and the two buttons from one value so that they
 * change together.
 */
#include "game/sceneutil/ToggleObjectAndButtons.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ToggleObjectAndButtons::Start() {
  // The target and the activate button are left as the scene has them until the first click.
  SceneRefs::Hide(SceneRefs::ObjectOf(deactivateButton));
  SceneRefs::OnClick(activateButton, *this, [this] { ActivateObject(); });
  SceneRefs::OnClick(deactivateButton, *this, [this] { DeactivateObject(); });
}

void ToggleObjectAndButtons::ActivateObject() { apply(true); }

void ToggleObjectAndButtons::DeactivateObject() { apply(false); }

void ToggleObjectAndButtons::apply(bool on) {
  SceneRefs::SetShown(targetObject, on);
  SceneRefs::SetShown(SceneRefs::ObjectOf(activateButton), !on);
  SceneRefs::SetShown(SceneRefs::ObjectOf(deactivateButton), on);
}

}  // namespace Ridcore
