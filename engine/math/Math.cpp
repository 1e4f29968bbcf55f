#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {
namespace {

// Rotations are composed and decomposed in double precision and rounded to
// float once, so read-back and round trips stay within float accuracy.
using DVec3 = glm::dvec3;
using DQuat = glm::dquat;

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Below this cos(pitch) the yaw and roll axes coincide and the roll is folded
// into the yaw. Small enough that dropping the roll moves the rotation by less
// than 1e-5, large enough to absorb float noise of rotations built at +/-90.
constexpr double kGimbalLockCos = 1e-5;

DQuat ToDouble(const Quat& q) { return DQuat(q.w, q.x, q.y, q.z); }

Quat ToFloat(const DQuat& q) {
  return Quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z));
}

DQuat AngleAxisD(double degrees, const DVec3& unitAxis) {
  const double half = 0.5 * degrees * kDegToRadD;
  return DQuat(std::cos(half), unitAxis * std::sin(half));
}

// Unit vector in double precision, or zero below the module's 1e-5 length.
DVec3 NormalizedD(const Vec3& v) {
  const DVec3 d(v);
  const double length = glm::length(d);
  return length < 1e-5 ? DVec3(0.0) : d / length;
}

// Angle in degrees mapped into [0, 360), also after rounding to float.
float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  const float f = static_cast<float>(r);
  return f >= 360.0f ? 0.0f : f;
}

Quat NlerpCore(const Quat& a, const Quat& b, float t) {
  const Quat target = glm::dot(a, b) < 0 ? -b : b;
  const Quat mixed = a * (1.0f - t) + target * t;
  const float length = glm::length(mixed);
  if (length < 1e-6f) return b;
  return mixed / length;
}

Quat SlerpCore(const Quat& a, const Quat& b, double t) {
  DQuat from = glm::normalize(ToDouble(a));
  DQuat to = glm::normalize(ToDouble(b));
  double cosTheta = glm::dot(from, to);
  if (cosTheta < 0) {
    to = -to;
    cosTheta = -cosTheta;
  }
  DQuat mixed;
  if (cosTheta > 0.9999995) {
    // Nearly the same rotation: the chord and the arc agree.
    mixed = from * (1.0 - t) + to * t;
  } else {
    const double theta = std::acos(cosTheta);
    const double sinTheta = std::sin(theta);
    mixed = from * (std::sin((1.0 - t) * theta) / sinTheta) + to * (std::sin(t * theta) / sinTheta);
  }
  return ToFloat(glm::normalize(mixed));
}

template <typename T>
T ClampValue(T v, T lo, T hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Moves current by at most maxDelta along delta (the remaining difference),
// landing exactly on target once within reach.
float StepToward(float current, float target, float delta, float maxDelta) {
  if (std::fabs(delta) <= maxDelta) return target;
  return current + Sign(delta) * maxDelta;
}

// One step of the critically damped spring toward a target, with omega =
// 2 / smoothTime and the decay exp(-omega dt) replaced by its usual rational
// approximation. maxChange bounds how far away the pursued point may be (a
// negative speed limit acts as 0).
struct SpringStep {
  SpringStep(float smoothTime, float deltaTime, float maxSpeed)
      : time(std::max(0.0001f, smoothTime)),
        omega(2.0 / time),
        dt(deltaTime),
        maxChange(std::max(0.0, static_cast<double>(maxSpeed) * time)) {
    const double x = omega * dt;
    decay = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
  }

  // Advances one axis lying `change` (already clamped) beyond the pursued
  // point; updates the velocity and returns the new position.
  double Advance(double current, double change, float& velocity) const {
    const double temp = (velocity + omega * change) * dt;
    velocity = static_cast<float>((velocity - omega * temp) * decay);
    return current - change + (change + temp) * decay;
  }

  double time;
  double omega;
  double dt;
  double maxChange;
  double decay = 1.0;
};

}  // namespace

// ---- Scalars ----

float Clamp(float v, float lo, float hi) { return ClampValue(v, lo, hi); }

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

int Clamp(int v, int lo, int hi) { return ClampValue(v, lo, hi); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  return StepToward(current, target, target - current, maxDelta);
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = std::fmod(t, length);
  if (r < 0.0f) r += length;
  return r >= length ? 0.0f : r;
}

float PingPong(float t, float length) {
  const float r = Repeat(t, 2.0f * length);
  return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) { return SignedAngle180(target - current); }

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  return StepToward(current, target, DeltaAngle(current, target), maxDelta);
}

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

bool Approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * kEpsilon);
  return std::fabs(b - a) < tolerance;
}

float SignedAngle180(float degrees) {
  const float r = WrapAngle360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}

float WrapAngle360(float degrees) { return Wrap360(degrees); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  const SpringStep spring(smoothTime, deltaTime, maxSpeed);
  const double change = std::clamp(static_cast<double>(current) - target, -spring.maxChange, spring.maxChange);
  const double output = spring.Advance(current, change, velocity);
  // Never pass the target: a step that would cross it lands on it and stops.
  if ((target - current > 0.0f) == (output > target)) {
    velocity = 0.0f;
    return target;
  }
  return static_cast<float>(output);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

// ---- Vectors ----

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  const SpringStep spring(smoothTime, deltaTime, maxSpeed);
  const Vec3 change = ClampMagnitude(current - target, static_cast<float>(spring.maxChange));
  Vec3 output;
  for (int i = 0; i < 3; ++i) output[i] = static_cast<float>(spring.Advance(current[i], change[i], velocity[i]));
  // Same guard as for scalars, on the approach direction.
  if (glm::dot(target - current, output - target) > 0.0f) {
    velocity = Vec3(0.0f);
    return target;
  }
  return output;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float limit = std::max(0.0f, maxLength);
  const float sqrLength = glm::dot(v, v);
  if (sqrLength <= limit * limit) return v;
  return v * (limit / std::sqrt(sqrLength));
}

Vec3 Normalized(const Vec3& v) {
  const float length = glm::length(v);
  return length < 1e-5f ? Vec3(0.0f) : v / length;
}

Vec2 Normalized(const Vec2& v) {
  const float length = glm::length(v);
  return length < 1e-5f ? Vec2(0.0f) : v / length;
}

float Magnitude(const Vec3& v) { return glm::length(v); }

float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }

float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }

float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }

Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  const float sqrLength = glm::dot(onNormal, onNormal);
  if (sqrLength < kEpsilon) return Vec3(0.0f);
  return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }

float Angle(const Vec3& from, const Vec3& to) {
  const DVec3 a(from);
  const DVec3 b(to);
  if (std::sqrt(glm::dot(a, a) * glm::dot(b, b)) < 1e-15) return 0.0f;
  // atan2 of |a x b| and a.b is the same angle as acos of the cosine, without
  // losing precision near 0 and 180 degrees.
  return static_cast<float>(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRadToDegD);
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

bool ApproxEqual(const Vec3& a, const Vec3& b) { return SqrMagnitude(a - b) < 1e-10f; }

// ---- Rotations ----

Quat Euler(float x, float y, float z) {
  const DQuat qx = AngleAxisD(x, DVec3(1, 0, 0));
  const DQuat qy = AngleAxisD(y, DVec3(0, 1, 0));
  const DQuat qz = AngleAxisD(z, DVec3(0, 0, 1));
  return ToFloat(qy * qx * qz);
}

Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 EulerAngles(const Quat& q) {
  const double n = glm::length(ToDouble(q));
  if (!(n > 0.0)) return Vec3(0.0f);
  const DQuat u = ToDouble(q) / n;
  const double xx = u.x * u.x, yy = u.y * u.y, zz = u.z * u.z;
  const double xy = u.x * u.y, xz = u.x * u.z, yz = u.y * u.z;
  const double wx = u.w * u.x, wy = u.w * u.y, wz = u.w * u.z;
  // Entries m_rc of the rotation matrix Ry * Rx * Rz acting on column vectors:
  // m12 = -sin(x); (m10, m11) = cos(x) (sin z, cos z); (m02, m22) = cos(x) (sin y, cos y).
  const double m00 = 1 - 2 * (yy + zz);
  const double m02 = 2 * (xz + wy);
  const double m10 = 2 * (xy + wz);
  const double m11 = 1 - 2 * (xx + zz);
  const double m12 = 2 * (yz - wx);
  const double m20 = 2 * (xz - wy);
  const double m22 = 1 - 2 * (xx + yy);
  const double cosX = std::hypot(m10, m11);
  const double x = std::atan2(-m12, cosX);
  double y;
  double z;
  if (cosX < kGimbalLockCos) {
    // Pitch at +/-90: yaw and roll turn about the same axis. Roll is 0 and
    // the yaw carries the combined turn, read from Ry * Rx's first column.
    z = 0.0;
    y = std::atan2(-m20, m00);
  } else {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  }
  return Vec3(Wrap360(x * kRadToDegD), Wrap360(y * kRadToDegD), Wrap360(z * kRadToDegD));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  const DVec3 unit = NormalizedD(axis);
  if (unit == DVec3(0.0)) return kIdentity;
  return ToFloat(AngleAxisD(degrees, unit));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const DVec3 z = NormalizedD(forward);
  if (z == DVec3(0.0)) return kIdentity;
  const DVec3 side = glm::cross(NormalizedD(up), z);
  const double sideLength = glm::length(side);
  if (sideLength < 1e-6) {
    // No usable up: turn world forward onto `forward` along the shortest arc.
    return FromToRotation(kForward, forward);
  }
  const DVec3 x = side / sideLength;
  const DVec3 y = glm::cross(z, x);
  return ToFloat(glm::normalize(glm::quat_cast(glm::dmat3(x, y, z))));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const DVec3 a = NormalizedD(from);
  const DVec3 b = NormalizedD(to);
  if (a == DVec3(0.0) || b == DVec3(0.0)) return kIdentity;
  const double cosAngle = glm::dot(a, b);
  if (cosAngle < -1.0 + 1e-12) {
    // Opposite: half a turn about world up made perpendicular to `from`, or
    // about world right when `from` is vertical.
    DVec3 axis = DVec3(0, 1, 0) - a * a.y;
    if (glm::length(axis) < 1e-6) axis = DVec3(1, 0, 0) - a * a.x;
    return ToFloat(DQuat(0.0, glm::normalize(axis)));
  }
  // Half-way quaternion: (1 + cos, a x b) normalized has half the angle.
  return ToFloat(glm::normalize(DQuat(1.0 + cosAngle, glm::cross(a, b))));
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  if (d > 0.999999f) return 0.0f;
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat Lerp(const Quat& a, const Quat& b, float t) { return NlerpCore(a, b, Clamp01(t)); }

Quat LerpUnclamped(const Quat& a, const Quat& b, float t) { return NlerpCore(a, b, t); }

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpCore(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpCore(from, to, std::min(1.0f, maxDegrees / angle));
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation)) *
         glm::scale(Mat4(1.0f), scale);
}

}  // namespace engine::math
