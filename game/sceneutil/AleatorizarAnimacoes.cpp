/*
 * Draws a single index in Awake and shows that entry once.
 */
#include "game/sceneutil/AleatorizarAnimacoes.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void AleatorizarAnimacoes::Awake() {
  if (Animations.empty()) return;
  // Passing the size relies on Range excluding its upper bound: 3 entries must give 0 to 2.
  const int index = world().random().Range(0, static_cast<int>(Animations.size()));
  SceneRefs::Show(Animations[static_cast<size_t>(index)]);
}

}  // namespace Ridcore
