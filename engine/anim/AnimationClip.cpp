/*
 * Stores and samples keyed bone motion. Adding a key finds or creates the bone's curve and inserts
 * the key in time order; sampling relies on that order to find the keys around a time by binary
 * search, then interpolates. The samplers do not wrap time, so looping depends on passing them the
 * result of clipTime.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {

// Index of the first key after `time` (keys sorted by time).
template <class Key>
size_t upperKey(const std::vector<Key>& keys, float time) {
  return static_cast<size_t>(
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
      keys.begin());
}

// The pair of keys around `time` and the fraction between them; both
// indices are equal outside the keyed range.
template <class Key>
void bracket(const std::vector<Key>& keys, float time, size_t& from, size_t& to, float& fraction) {
  // The list must not be empty, which both samplers check first. With keys at 0, 1 and 3 and time
  // 1.5, upper is 2, so from is 1, to is 2 and the fraction is 0.5 / 2 = 0.25.
  const size_t upper = upperKey(keys, time);
  if (upper == 0) {
    from = to = 0;
  } else if (upper == keys.size()) {
    from = to = keys.size() - 1;
  } else {
    from = upper - 1;
    to = upper;
  }
  const float span = keys[to].time - keys[from].time;
  fraction = span > 0 ? (time - keys[from].time) / span : 0.0f;
}

template <class Key, class Value>
void insertSorted(std::vector<Key>& keys, float time, const Value& value) {
  // A key with an already used time goes after the existing ones, so keys at equal times keep
  // their insertion order.
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(upperKey(keys, time)), Key{time, value});
}

}  // namespace

bool BoneCurve::sampleRotation(float time, Quat& out) const {
  if (rotations.empty()) return false;
  size_t from = 0, to = 0;
  float fraction = 0;
  bracket(rotations, time, from, to, fraction);
  out = from == to ? rotations[from].value : math::Slerp(rotations[from].value, rotations[to].value, fraction);
  return true;
}

bool BoneCurve::samplePosition(float time, Vec3& out) const {
  if (positions.empty()) return false;
  size_t from = 0, to = 0;
  float fraction = 0;
  bracket(positions, time, from, to, fraction);
  out = math::Lerp(positions[from].value, positions[to].value, fraction);
  return true;
}

// The minimum length keeps the wrap in clipTime from working with a zero or negative period.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 0.001f)), loop_(loop) {}

// The returned reference is only good until another curve is added, because the vector may
// reallocate.
BoneCurve& AnimationClip::curveFor(const std::string& bone) {
  for (BoneCurve& curve : curves_) {
    if (curve.bone == bone) return curve;
  }
  curves_.push_back(BoneCurve{bone, {}, {}});
  return curves_.back();
}

void AnimationClip::AddRotationKey(const std::string& bone, float time, const Quat& rotation) {
  insertSorted(curveFor(bone).rotations, time, math::Normalize(rotation));
}

void AnimationClip::AddPositionKey(const std::string& bone, float time, const Vec3& position) {
  insertSorted(curveFor(bone).positions, time, position);
}

float AnimationClip::clipTime(float stateTime) const {
  if (loop_) return math::Repeat(stateTime, length_);
  return math::Clamp(stateTime, 0.0f, length_);
}

}  // namespace engine
