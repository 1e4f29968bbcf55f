/*
 * Starts the services in a coroutine, finishing initialisation before the anonymous sign-in. A
 * standard exception from either step skips what remains and is logged here rather than leaving
 * the coroutine.
 */
#include "game/session/Initialize.h"

#include <exception>
#include <string>

#include "engine/core/World.h"
#include "game/session/ServicesAccess.h"

namespace Ridcore {

void Initialize::Start() { StartCoroutine(StartServices()); }

engine::Routine Initialize::StartServices() {
  engine::World& w = world();
  engine::Services& services = ServicesOf(w);
  try {
    co_await services.Initialize();
    co_await services.authentication().SignInAnonymously();
  } catch (const std::exception& e) {
    w.log().error(std::string("Services start-up failed: ") + e.what());
  }
}

}  // namespace Ridcore
