#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Slope between two keys; 0 when they share a time.
float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Cubic Hermite between a and b at s in [0, 1); tangents are per unit of time,
// hence scaled by the segment duration.
float Hermite(const Keyframe& a, const Keyframe& b, float s) {
  const float duration = b.time - a.time;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * duration * a.outTangent + h01 * b.value + h11 * duration * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Written as negations so that a NaN argument lands on the first key.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  // front < time < back, so the segment [from, to) exists and has a duration.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& to = *next;
  const Keyframe& from = *(next - 1);
  // An infinite tangent on either side of the segment holds the left value.
  if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
  return Hermite(from, to, (time - from.time) / (to.time - from.time));
}

void AnimationCurve::AddKey(const Keyframe& key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan), key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  Keyframe first{t0, v0, 0, 0};
  Keyframe last{t1, v1, 0, 0};
  const float slope = Slope(first, last);
  first.inTangent = first.outTangent = slope;
  last.inTangent = last.outTangent = slope;
  return AnimationCurve({first, last});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Smooth(const std::vector<std::pair<float, float>>& points) {
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (const auto& [time, value] : points) keys.push_back({time, value, 0, 0});
  std::stable_sort(keys.begin(), keys.end(), EarlierThan);
  // Each tangent is the slope between the key's neighbours (Catmull-Rom); the
  // end keys use the slope to their only neighbour.
  const size_t n = keys.size();
  for (size_t i = 0; n > 1 && i < n; ++i) {
    const Keyframe& before = keys[i == 0 ? 0 : i - 1];
    const Keyframe& after = keys[i + 1 == n ? i : i + 1];
    keys[i].inTangent = keys[i].outTangent = Slope(before, after);
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace engine
