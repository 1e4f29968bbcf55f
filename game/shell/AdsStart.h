#pragma once
// What every ad component does before it loads: start the World's
// advertising platform, and build its requests from the player's stored
// consent answer.

#include "engine/ads/AdTypes.h"

namespace engine {
class World;
}

namespace Ridcore {

// Asks the platform to raise its events on the main thread, then starts it;
// its completion logs "ADS INITIALIZED!!!!!". Loads may follow at once.
void StartAdsPlatform(engine::World& world);

// A request that asks for personalised ads only when the player accepted
// them (stored "npa" 0); unanswered (-1) or declined (1) asks for none.
engine::AdRequest ConsentedAdRequest(engine::World& world);

}  // namespace Ridcore
