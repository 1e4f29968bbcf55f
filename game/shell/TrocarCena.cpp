/*
 * Sends a button press to one scene, fixed in SceneIds.
 */
#include "game/shell/TrocarCena.h"

#include "engine/core/World.h"
#include "game/common/SceneIds.h"

namespace Ridcore {

void TrocarCena::SwitchScene() { world().scenes().LoadScene(SceneIds::kPlayByName); }

}  // namespace Ridcore
