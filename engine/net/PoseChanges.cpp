/*
 * Reduces each pose to the parts worth sending by comparing it with the pose of the previous call
 * and counting unchanged sends per part; apply lays the parts that arrived over the old pose.
 */
#include "engine/net/PoseChanges.h"

#include <algorithm>

namespace engine {

void PoseChanges::reset(const QuantizedPose& pose) {
  last_ = pose;
  // Starting at kRepeat makes an unchanged part count 4 on the next send, so what the receivers
  // already hold is not repeated.
  unchangedSends_.fill(kRepeat);
  sendsSinceFull_ = 0;
}

wire::PoseParts PoseChanges::next(const QuantizedPose& pose, bool withScale, bool& full) {
  full = full || ++sendsSinceFull_ >= kRefreshSends;
  if (full) sendsSinceFull_ = 0;
  const std::array<bool, kParts> changed{pose.position[0] != last_.position[0], pose.position[1] != last_.position[1],
                                         pose.position[2] != last_.position[2], pose.rotation != last_.rotation,
                                         withScale && pose.scale != last_.scale};
  std::array<bool, kParts> send{};
  for (size_t i = 0; i < kParts; ++i) {
    // A changed part is sent at count 0 and repeated at 1, 2 and 3; at 4 it stops, and the cap
    // holds it there so the counter cannot overflow.
    unchangedSends_[i] = changed[i] ? 0 : std::min(unchangedSends_[i] + 1, kRepeat + 1);
    send[i] = full || unchangedSends_[i] <= kRepeat;
  }
  send[4] = send[4] && withScale;
  last_ = pose;

  wire::PoseParts parts;
  for (size_t axis = 0; axis < 3; ++axis) {
    if (send[axis]) parts.position[axis] = pose.position[axis];
  }
  if (send[3]) parts.rotation = pose.rotation;
  if (send[4]) parts.scale = pose.scale;
  return parts;
}

void PoseChanges::apply(QuantizedPose& pose, const wire::PoseParts& parts) {
  if (parts.exact) {
    const QuantizedPose exact = PoseQuantizer::quantize(parts.exact->position, parts.exact->rotation, pose.scale);
    pose.position = exact.position;
    pose.rotation = exact.rotation;
  }
  for (size_t axis = 0; axis < 3; ++axis) {
    if (parts.position[axis]) pose.position[axis] = *parts.position[axis];
  }
  if (parts.rotation) pose.rotation = *parts.rotation;
  if (parts.scale) pose.scale = *parts.scale;
}

}  // namespace engine
