/*
 * Reads a bike index from the preferences and returns it limited to the valid range.
 */
#include "game/garage/StoredBikeIndex.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"

namespace Ridcore {

int StoredBikeIndex(engine::World& world, const char* key, std::size_t count) {
  const int stored = engine::Prefs(world).GetInt(key, 0);
  // With count 3, a stored 5 becomes 2 and -1 becomes 0. The inner max keeps the upper bound from
  // being -1 for an empty list, since std::clamp needs low <= high.
  const int clamped = std::clamp(stored, 0, std::max(static_cast<int>(count) - 1, 0));
  if (clamped != stored) {
    world.log().warning(std::string("Moto salva fora da lista (") + key + " = " + std::to_string(stored) +
                        "); usando a moto " + std::to_string(clamped) + ".");
  }
  return clamped;
}

}  // namespace Ridcore
