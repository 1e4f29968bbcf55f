#pragma once
// The first object this peer simulates among the active ones carrying the
// first tag that yields any, the tags taken in order: how the on-foot
// switches find the player's own bike. A copy of another rider's bike with
// the same tag is passed over.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Ridcore {

engine::GameObject* FindOwnTagged(const engine::World& world, const std::vector<std::string>& tags);

}  // namespace Ridcore
