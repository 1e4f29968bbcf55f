/*
 * Sets the panel's visibility afresh from the reported reachability at each physics step, so no
 * earlier state is kept.
 */
#include "game/shell/Internet.h"

#include "engine/core/World.h"
#include "game/common/SceneIds.h"

namespace Ridcore {

void Internet::FixedUpdate() {
  const bool offline = world().application().internetReachability() == engine::NetworkReachability::NotReachable;
  Continuar->SetActive(offline);
}

void Internet::MudaCena() { world().scenes().LoadScene(SceneIds::kLoading); }

}  // namespace Ridcore
