/*
 * Tries the tags in order and returns the first locally simulated match, or null when no tag
 * yields one.
 */
#include "game/onfoot/OwnTagged.h"

#include "game/common/LocalOwnership.h"

namespace Ridcore {

engine::GameObject* FindOwnTagged(const engine::World& world, const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    for (engine::GameObject* candidate : world.FindGameObjectsWithTag(tag)) {
      if (simulatesHere(*candidate)) return candidate;
    }
  }
  return nullptr;
}

}  // namespace Ridcore
