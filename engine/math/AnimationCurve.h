#pragma once
// A float-over-float curve of keyframes with cubic Hermite segments, as the
// tuning curves of vehicles and effects use. Outside the first and last key the
// curve holds the end values; an empty curve evaluates to 0.

#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(const Keyframe& key);
  bool empty() const { return keys_.empty(); }

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  // Smooth ease from (t0, v0) to (t1, v1), flat tangents at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Piecewise curve through points with tangents that follow the neighbours.
  static AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
