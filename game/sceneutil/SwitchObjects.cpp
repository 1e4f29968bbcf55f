/*
 * Switch inverts the held flag, then apply writes it to every listed object that lives.
 */
#include "game/sceneutil/SwitchObjects.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void SwitchObjects::Switch() {
  s = !s;
  apply();
}

void SwitchObjects::apply() {
  for (const auto& object : objects) SceneRefs::SetShown(object, s);
}

}  // namespace Ridcore
