/*
 * Counts invalid packets in a window that opens with the first one.
 */
#include "engine/net/PeerGuard.h"

namespace engine {

bool PeerGuard::recordInvalid(double now) {
  if (count_ == 0 || now - windowStart_ > window_) {
    windowStart_ = now;
    count_ = 0;
  }
  ++count_;
  // With a limit of 3, the fourth packet in one window returns true.
  return count_ > limit_;
}

}  // namespace engine
