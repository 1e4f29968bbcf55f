#pragma once
// Index arithmetic of the part and outfit lists: a stored or pressed index
// is brought into a list by floor modulo (a negative one counts back from
// the end), and the step to the next model never overflows. An empty list
// has no valid index: the callers branch on it before asking.

#include <cstddef>

namespace Ridcore::IndexCycle {

// Whether `index` names an entry of a list of `count`.
bool inRange(int index, std::size_t count);
// `index` floor-modulo `count` (count > 0): 5 in 3 gives 2, -1 in 3 gives 2.
int wrap(int index, std::size_t count);
// The entry after `index` in a list of `count` (count > 0), after the last
// the first; `index` may be out of range (it is wrapped first).
int next(int index, std::size_t count);
// index + 1, held at the largest int instead of overflowing.
int plusOne(int index);

}  // namespace Ridcore::IndexCycle
