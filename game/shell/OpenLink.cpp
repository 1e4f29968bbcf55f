/*
 * Passes the bound link unchanged to the application's own OpenURL.
 */
#include "game/shell/OpenLink.h"

#include "engine/core/World.h"

namespace Ridcore {

void OpenLink::OpenURL(const std::string& link) { world().application().OpenURL(link); }

}  // namespace Ridcore
