/*
 * Tallies falls in a count that wraps.
 */
#include "game/shell/RespawnAd.h"

#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

void RespawnAd::AddFall() {
  if (engine::Prefs(world()).GetInt(PrefKeys::kMode, 0) != 2) return;
  const int next = timesFall + 1;
  // At limit 6, a fall at 5 gives 0.
  timesFall = next == fallLimit ? 0 : next;
}

}  // namespace Ridcore
