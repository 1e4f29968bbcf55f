/*
 * Counts admitted events towards the limit; refused ones add up separately, across windows, until
 * takeRefused collects them.
 */
#include "engine/net/RateLimit.h"

namespace engine {

bool RateLimit::admit(double now) {
  if (count_ == 0 || now - windowStart_ > window_) {
    windowStart_ = now;
    count_ = 0;
  }
  if (count_ >= limit_) {
    ++refused_;
    return false;
  }
  ++count_;
  return true;
}

int RateLimit::takeRefused() {
  const int refused = refused_;
  refused_ = 0;
  return refused;
}

}  // namespace engine
