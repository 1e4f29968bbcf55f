#pragma once
// Which datagram counters of one direction were already accepted: the
// highest one and a 64-wide window below it. Anything older than the window,
// or seen before, is a replay.

#include <cstdint>

namespace engine::relay {

class ReplayWindow {
 public:
  // Whether `counter` would be new; does not record it.
  bool fresh(uint64_t counter) const;
  // Records a counter that was fresh and whose datagram proved authentic.
  void accept(uint64_t counter);

 private:
  bool any_ = false;
  uint64_t highest_ = 0;
  uint64_t seen_ = 0;  // bit i: highest_ - i was accepted
};

}  // namespace engine::relay
