#pragma once
// Counts a peer's invalid packets; too many within a window means the peer
// is disconnected.

namespace engine {

class PeerGuard {
 public:
  PeerGuard(int limit, double window) : limit_(limit), window_(window) {}
  // Records one invalid packet at real time `now`; true when the peer has
  // now exceeded the limit.
  bool recordInvalid(double now);
  int count() const { return count_; }

 private:
  int limit_;
  double window_;
  double windowStart_ = 0;
  int count_ = 0;
};

}  // namespace engine
