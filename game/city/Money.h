#pragma once
// Whole-unit money arithmetic of the balance (a signed 32-bit amount, as the
// preferences store keeps it). Sums are taken in 64 bits and saturate at the
// ends of the 32-bit range, so a stored value near the limit or a huge bonus
// never wraps around into a negative balance.

#include <cstdint>

namespace Ridcore::Money {

// `amount` brought into the 32-bit range (values outside take the nearest end).
int32_t saturate(int64_t amount);
// a + b, saturated.
int32_t add(int32_t a, int64_t b);
// `value` rounded to the nearest whole unit, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4), saturated; NaN counts as 0.
int32_t roundHalfEven(double value);

}  // namespace Ridcore::Money
