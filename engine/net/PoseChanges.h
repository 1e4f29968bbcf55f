#pragma once
// Which parts of a quantised pose a sender puts in its next record, and how
// a receiver completes a record into the whole pose.
//
// A part leaves while it is changing and for kRepeat sends after its last
// change, so the loss of up to kRepeat unreliable packets in a row is made
// good by the next one that arrives. A full send (the reliable ones: a
// teleport, the pose at rest) carries every part, and so does every
// kRefreshSends-th send, which bounds how long a peer that lost more can be
// off.

#include <array>

#include "engine/net/wire/PoseQuantizer.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class PoseChanges {
 public:
  static constexpr int kRepeat = 3;
  static constexpr int kRefreshSends = 15;

  // The pose the receivers start from (the one the spawn gave them).
  void reset(const QuantizedPose& pose);
  // The parts of `pose` to send; sets `full` when they are all of them.
  // The scale is a part only `withScale`.
  wire::PoseParts next(const QuantizedPose& pose, bool withScale, bool& full);

  // The receiver's side: the parts a record carries, over the pose it had
  // (an exact pose is taken quantised).
  static void apply(QuantizedPose& pose, const wire::PoseParts& parts);

 private:
  static constexpr size_t kParts = 5;  // three axes, rotation, scale
  QuantizedPose last_;
  std::array<int, kParts> unchangedSends_{};
  int sendsSinceFull_ = 0;
};

}  // namespace engine
