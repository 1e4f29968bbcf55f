/*
 * Derives `host` from the mode, so of modes 0 to 2 only 1 gives false.
 */
#include "game/session/SessionState.h"

#include "game/session/OrvaneRelay.h"

namespace Ridcore {

SessionState::SessionState(engine::World& w, OrvaneRelay& c, int m) : world(w), component(c), mode(m), host(m != 1) {}

bool SessionState::live() const { return !left && component.alive(); }

}  // namespace Ridcore
