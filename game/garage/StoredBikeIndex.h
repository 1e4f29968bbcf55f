#pragma once
// A bike index read from the preferences, brought within a list of `count`
// bikes: a value outside it (a list made shorter by an update) is clamped
// to the nearest end with a warning. An empty list gives 0.

#include <cstddef>

namespace engine {
class World;
}

namespace Ridcore {

int StoredBikeIndex(engine::World& world, const char* key, std::size_t count);

}  // namespace Ridcore
