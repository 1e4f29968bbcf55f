/*
 * Recomputes the result from the whole list in each frame and stores nothing in between.
 */
#include "game/sceneutil/ControladorObjetos.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ControladorObjetos::Update() {
  bool anyActive = false;
  // After the first active object, the || skips the remaining lookups.
  for (const auto& object : objetos1) anyActive = anyActive || SceneRefs::ActiveInHierarchy(object);
  SceneRefs::SetShown(objeto2, !anyActive);
}

}  // namespace Ridcore
