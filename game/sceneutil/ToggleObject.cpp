/*
 * Toggle inverts the held flag, not the object's actual state, so changes made elsewhere are not
 * noticed.
 */
#include "game/sceneutil/ToggleObject.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ToggleObject::Start() {
  toggle = StartActive;
  SceneRefs::SetShown(Object2Toggle, toggle);
}

void ToggleObject::Toggle() {
  toggle = !toggle;
  SceneRefs::SetShown(Object2Toggle, toggle);
}

}  // namespace Ridcore
