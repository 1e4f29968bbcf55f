/*
 * Keeps list indices within their list, with next building on wrap.
 */
#include "game/garage/IndexCycle.h"

#include <cstdint>
#include <limits>

namespace Ridcore::IndexCycle {

bool inRange(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

int wrap(int index, std::size_t count) {
  const auto n = static_cast<int64_t>(count);
  // The remainder takes the sign of the index, so -4 in 3 gives -1 and adding 3 makes 2; unsigned
  // arithmetic would lose the sign.
  const int64_t r = static_cast<int64_t>(index) % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

int next(int index, std::size_t count) {
  const int current = wrap(index, count);
  return static_cast<std::size_t>(current) + 1 == count ? 0 : current + 1;
}

int plusOne(int index) { return index == std::numeric_limits<int>::max() ? index : index + 1; }

}  // namespace Ridcore::IndexCycle
