/*
 * Reads the first object's state in the hierarchy but writes only the partner's own flag, so an
 * inactive parent still hides the partner.
 */
#include "game/sceneutil/ObjectActivator.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ObjectActivator::Update() {
  for (const Pair& pair : pairs) {
    if (!pair.alvo || !pair.objeto) continue;
    SceneRefs::SetShown(pair.objeto, SceneRefs::ActiveInHierarchy(pair.alvo));
  }
}

}  // namespace Ridcore
