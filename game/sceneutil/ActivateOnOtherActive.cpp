/*
 * Polls in Update and copies the active state found at each index of the first list to the object
 * at that index of the second. No state is kept between frames.
 */
#include "game/sceneutil/ActivateOnOtherActive.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ActivateOnOtherActive::Update() {
  if (objectsToCheck.size() != objectsToControl.size()) {
    world().log().error("The number of objects to check does not match the number of objects to control.");
    return;
  }
  for (size_t i = 0; i < objectsToCheck.size(); ++i) {
    // A pair with an empty side is skipped, so its controlled object keeps its last state.
    if (!objectsToCheck[i] || !objectsToControl[i]) continue;
    SceneRefs::SetShown(objectsToControl[i], SceneRefs::ActiveInHierarchy(objectsToCheck[i]));
  }
}

}  // namespace Ridcore
