#pragma once
// Counts a peer's invalid packets; too many within a window means the peer
// is disconnected.

#include "engine/net/RateLimit.h"

namespace engine {

class PeerGuard {
 public:
  PeerGuard(int limit, double window) : invalid_(limit, window) {}
  // Records one invalid packet at real time `now`; true when the peer has
  // now exceeded the limit.
  bool recordInvalid(double now) { return !invalid_.admit(now); }

 private:
  RateLimit invalid_;
};

}  // namespace engine
