#pragma once
// The quantised form in which poses travel: each position axis in whole
// millimetres, the rotation as "smallest three" in 32 bits (the index of the
// largest component in two bits, the other three in ten bits each over
// [-1/sqrt(2), 1/sqrt(2)], the largest rebuilt as positive), the scale as
// three floats.
//
// Positions beyond +-2,000 km are clamped there. The rotation is within
// about 0.14 degrees of the original.

#include <array>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

struct QuantizedPose {
  std::array<int32_t, 3> position{0, 0, 0};
  uint32_t rotation = 0;
  Vec3 scale{1, 1, 1};
  friend bool operator==(const QuantizedPose&, const QuantizedPose&) = default;
};

namespace PoseQuantizer {

inline constexpr float kPositionStep = 0.001f;
inline constexpr float kPositionLimit = 2.0e6f;

int32_t position(float metres);
float position(int32_t millimetres);
uint32_t rotation(const Quat& rotation);
// A unit quaternion for any 32 bits.
Quat rotation(uint32_t packed);

QuantizedPose quantize(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 positionOf(const QuantizedPose& pose);

}  // namespace PoseQuantizer
}  // namespace engine
