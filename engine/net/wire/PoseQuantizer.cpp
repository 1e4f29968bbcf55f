/*
 * Packs a pose into integers for the wire and unpacks it again. The argument type picks the
 * direction of the `position` and `rotation` overloads, and both directions share the same step
 * and limit constants, so changing one changes the format for sender and receiver alike.
 */
#include "engine/net/wire/PoseQuantizer.h"

#include <algorithm>
#include <cmath>

namespace engine::PoseQuantizer {
namespace {

constexpr float kComponentLimit = 0.70710678f;  // the second largest component of a unit quaternion
constexpr uint32_t kComponentSteps = 1023;      // ten bits

}  // namespace

int32_t position(float metres) {
  // NaN and infinities become 0. The limit keeps the result near 2,000,000,000, which still fits
  // int32_t.
  const float clamped = std::clamp(std::isfinite(metres) ? metres : 0.0f, -kPositionLimit, kPositionLimit);
  return static_cast<int32_t>(std::lround(static_cast<double>(clamped) / kPositionStep));
}

float position(int32_t millimetres) { return static_cast<float>(static_cast<double>(millimetres) * kPositionStep); }

uint32_t rotation(const Quat& q) {
  std::array<float, 4> c{q.w, q.x, q.y, q.z};
  const float norm = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
  // Written as !(norm > 0) so that NaN is caught too; such input is sent as the identity.
  if (!(norm > 0) || !std::isfinite(norm)) c = {1, 0, 0, 0};
  size_t largest = 0;
  for (size_t i = 1; i < 4; ++i) {
    if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
  }
  // q and -q are the same rotation: send the one whose largest component is positive.
  const float sign = c[largest] < 0 ? -1.0f : 1.0f;
  uint32_t packed = static_cast<uint32_t>(largest) << 30;
  int shift = 20;
  for (size_t i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const float unit = std::clamp(sign * c[i] / (norm > 0 ? norm : 1.0f), -kComponentLimit, kComponentLimit);
    // Maps [-limit, limit] onto 0..1023. A component of 0 gives 511.5, rounded to 512, which
    // unpacks to about 0.0007 rather than 0.
    const auto step = static_cast<uint32_t>(std::lround((unit / kComponentLimit + 1.0f) * 0.5f * kComponentSteps));
    packed |= step << shift;
    shift -= 10;
  }
  return packed;
}

Quat rotation(uint32_t packed) {
  const size_t largest = packed >> 30;
  std::array<float, 4> c{};
  float sum = 0;
  int shift = 20;
  for (size_t i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const uint32_t step = (packed >> shift) & 0x3FF;
    c[i] = (static_cast<float>(step) / kComponentSteps * 2.0f - 1.0f) * kComponentLimit;
    sum += c[i] * c[i];
    shift -= 10;
  }
  // Arbitrary bits can make the sum as large as 1.5; max avoids the root of a negative number, and
  // dividing by norm then restores unit length.
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  const float norm = std::sqrt(sum + c[largest] * c[largest]);
  return Quat(c[0] / norm, c[1] / norm, c[2] / norm, c[3] / norm);
}

QuantizedPose quantize(const Vec3& p, const Quat& r, const Vec3& scale) {
  return {{position(p.x), position(p.y), position(p.z)}, rotation(r), scale};
}

Vec3 positionOf(const QuantizedPose& pose) {
  return {position(pose.position[0]), position(pose.position[1]), position(pose.position[2])};
}

}  // namespace engine::PoseQuantizer
