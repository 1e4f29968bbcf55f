#pragma once
// A keyframed animation of named bones: local rotations and positions over
// time. Clips are shared between animators and are not changed once an
// animator uses them.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct RotationKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
};

struct PositionKey {
  float time = 0;
  Vec3 value{0, 0, 0};
};

// The keys of one bone, each list sorted by time. Between keys rotations are
// spherically and positions linearly interpolated; outside them the end key holds.
struct BoneCurve {
  std::string bone;
  std::vector<RotationKey> rotations;
  std::vector<PositionKey> positions;

  // False when the curve has no keys of that kind.
  bool sampleRotation(float time, Quat& out) const;
  bool samplePosition(float time, Vec3& out) const;
};

class AnimationClip {
 public:
  // `length` in seconds (at least 1 ms).
  AnimationClip(std::string name, float length, bool loop = true);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }

  // Adds a key to the named bone's curve, keeping its keys sorted.
  void AddRotationKey(const std::string& bone, float time, const Quat& rotation);
  void AddPositionKey(const std::string& bone, float time, const Vec3& position);

  const std::vector<BoneCurve>& curves() const { return curves_; }

  // Clip time for `stateTime` seconds of play: wrapped when looping, else held at the end.
  float clipTime(float stateTime) const;

 private:
  BoneCurve& curveFor(const std::string& bone);

  std::string name_;
  float length_;
  bool loop_;
  std::vector<BoneCurve> curves_;
};

}  // namespace engine
