/*
 * Tracks accepted counters in a bitmap that slides up with the highest one; callers ask fresh()
 * first and call accept() only for a counter that passed.
 */
#include "engine/relay/ReplayWindow.h"

namespace engine::relay {

namespace {
constexpr uint64_t kWidth = 64;
}

bool ReplayWindow::fresh(uint64_t counter) const {
  if (!any_ || counter > highest_) return true;
  const uint64_t age = highest_ - counter;
  return age < kWidth && (seen_ & (uint64_t{1} << age)) == 0;
}

void ReplayWindow::accept(uint64_t counter) {
  if (!any_) {
    any_ = true;
    highest_ = counter;
    seen_ = 1;
    return;
  }
  if (counter > highest_) {
    const uint64_t shift = counter - highest_;
    // Shifting a 64-bit value by 64 or more is undefined, so a jump that large empties the window
    // instead.
    seen_ = shift >= kWidth ? 0 : seen_ << shift;
    seen_ |= 1;
    highest_ = counter;
    return;
  }
  const uint64_t age = highest_ - counter;
  if (age < kWidth) seen_ |= uint64_t{1} << age;
}

}  // namespace engine::relay
