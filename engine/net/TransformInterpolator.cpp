/*
 * Buffers timed poses and plays them back by blending the two front samples around a playback
 * clock. The first push() after a reset ties that clock to sender time, while jump() does so with
 * a single sample.
 */
#include "engine/net/TransformInterpolator.h"

#include <algorithm>
#include <cmath>

namespace engine {

TransformInterpolator::TransformInterpolator(double delay, double tickInterval)
    : delay_(std::max(0.0, delay)), tickInterval_(tickInterval > 0 ? tickInterval : 1.0 / 30.0) {}

double TransformInterpolator::maxLag() const { return std::max(0.5, 4 * delay_); }

void TransformInterpolator::reset(const Pose& pose) {
  buffer_.clear();
  base_ = pose;
  anchored_ = false;
}

void TransformInterpolator::jump(double time, const Pose& pose) {
  buffer_.clear();
  buffer_.push_back({time, pose});
  base_ = pose;
  playTime_ = time - delay_;
  anchored_ = true;
}

bool TransformInterpolator::push(double time, const Pose& pose) {
  if (!anchored_) {
    buffer_.clear();
    // The base pose becomes a sample one tick earlier, so playback blends into the first state
    // instead of snapping to it.
    buffer_.push_back({time - tickInterval_, base_});
    playTime_ = time - tickInterval_ - delay_;
    anchored_ = true;
  }
  // Once anchored the buffer never empties, so back() is valid. Refusing a repeated or older time
  // keeps sample times strictly increasing, which the division in advance() needs.
  if (time <= buffer_.back().time) return false;
  // With a 0.1 s tick, a state at 2.0 after one at 1.0 repeats the old pose at 1.9, so the blend
  // lasts one tick, not ten.
  if (time - buffer_.back().time > 1.5 * tickInterval_) {
    const Pose rest = buffer_.back().pose;
    buffer_.push_back({time - tickInterval_, rest});
  }
  buffer_.push_back({time, pose});
  while (buffer_.size() > kMaxSamples) buffer_.pop_front();

  const double target = time - delay_;
  if (std::fabs(target - playTime_) > maxLag()) {
    playTime_ = target;
  } else {
    playTime_ += (target - playTime_) * 0.1;
  }
  return true;
}

TransformInterpolator::Pose TransformInterpolator::advance(double dt) {
  if (buffer_.empty()) return base_;
  if (dt > 0) playTime_ += dt;
  while (buffer_.size() >= 2 && buffer_[1].time <= playTime_) buffer_.pop_front();
  const Sample& a = buffer_.front();
  if (buffer_.size() == 1 || playTime_ <= a.time) {
    base_ = a.pose;
    return a.pose;
  }
  const Sample& b = buffer_[1];
  const float t = static_cast<float>((playTime_ - a.time) / (b.time - a.time));
  Pose out;
  out.position = math::Lerp(a.pose.position, b.pose.position, t);
  out.rotation = math::Lerp(a.pose.rotation, b.pose.rotation, t);
  out.scale = math::Lerp(a.pose.scale, b.pose.scale, t);
  base_ = out;
  return out;
}

}  // namespace engine
