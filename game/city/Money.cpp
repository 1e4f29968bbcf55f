/*
 * Does the balance arithmetic in wider types and narrows the result through saturate().
 */
#include "game/city/Money.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace Ridcore::Money {

namespace {
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
}  // namespace

int32_t saturate(int64_t amount) {
  if (amount < kMin) return static_cast<int32_t>(kMin);
  if (amount > kMax) return static_cast<int32_t>(kMax);
  return static_cast<int32_t>(amount);
}

int32_t add(int32_t a, int64_t b) {
  // b is clamped first so the 64-bit sum itself cannot overflow.
  const int64_t bounded = b < 2 * kMin ? 2 * kMin : (b > 2 * kMax ? 2 * kMax : b);
  return saturate(static_cast<int64_t>(a) + bounded);
}

int32_t roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // The range is tested before the cast below, because converting a double that does not fit the
  // integer type is undefined. Infinities end here too.
  if (value <= static_cast<double>(kMin)) return static_cast<int32_t>(kMin);
  if (value >= static_cast<double>(kMax)) return static_cast<int32_t>(kMax);
  const int previous = std::fegetround();
  // nearbyint() follows the current rounding mode, so the mode is set for this one call and the
  // caller's mode is put back afterwards.
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(previous);
  return saturate(static_cast<int64_t>(rounded));
}

}  // namespace Ridcore::Money
