#pragma once
// Tells the game's own components from the engine's.
//
// Some behaviours act on "the scripts" of an object (enable the first of
// them, switch them off while the rider walks): that means the components
// the game itself defines, never the engine's colliders, bodies, renderers
// or network sync. The game's components are exactly the classes of
// namespace Ridcore; this is the one place that rule is read.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Ridcore {

// Whether `component` is one of the game's own.
bool IsGameScript(const engine::Component& component);

// The object's switchable game components (its own, not its children's),
// enabled or not, in its component order.
std::vector<engine::Behaviour*> GameScriptsOn(const engine::GameObject& object);

// The first of them, or null.
engine::Behaviour* FirstGameScript(engine::GameObject& object);

}  // namespace Ridcore
