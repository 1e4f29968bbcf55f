#pragma once
// Playback buffer of a remote transform: states stamped with the sender's
// time are shown `delay` seconds behind the newest one, interpolated between
// the two around the playback time (position and scale linearly, rotation by
// normalized quaternion lerp). Past the newest state the newest is held; no
// extrapolation.
//
// The playback clock runs on local real time and drifts gently toward
// newest - delay as states arrive; it jumps there when it is off by more than
// maxLag (a stall, or a sender that was idle). A state arriving after a gap
// of more than one and a half ticks resumes from the previous pose one tick
// before it, so motion that starts from rest does not glide from the past.

#include <cstddef>
#include <deque>

#include "engine/math/Math.h"

namespace engine {

class TransformInterpolator {
 public:
  struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };

  TransformInterpolator(double delay, double tickInterval);

  // Shows `pose` until states arrive; the first state anchors the timeline.
  void reset(const Pose& pose);
  // Shows `pose` at once (a teleport at sender time `time`); earlier states are dropped.
  void jump(double time, const Pose& pose);
  // Adds a state at sender time `time`; false (ignored) unless newer than the newest.
  bool push(double time, const Pose& pose);
  // Advances playback by `dt` seconds of real time; the pose to show.
  Pose advance(double dt);

  size_t size() const { return buffer_.size(); }
  double delay() const { return delay_; }
  void setDelay(double delay) { delay_ = delay < 0 ? 0 : delay; }

 private:
  struct Sample {
    double time;
    Pose pose;
  };
  static constexpr size_t kMaxSamples = 32;
  double maxLag() const;

  double delay_;
  double tickInterval_;
  std::deque<Sample> buffer_;
  Pose base_;
  double playTime_ = 0;
  bool anchored_ = false;
};

}  // namespace engine
