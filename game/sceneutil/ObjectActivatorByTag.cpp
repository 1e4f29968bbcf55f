#include "game/sceneutil/ObjectActivatorByTag.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ObjectActivatorByTag::Update() {
  for (const TargetObjectPair& pair : targetObjects) {
    if (pair.tagAlvo.empty() || !pair.objetoAlvo) continue;
    engine::GameObject* found = world().FindWithTag(pair.tagAlvo);
    // The object it controls may bear the tag itself; it then stays as it is.
    if (found == pair.objetoAlvo.get()) continue;
    SceneRefs::SetShown(pair.objetoAlvo, found != nullptr);
  }
}

}  // namespace Ridcore
