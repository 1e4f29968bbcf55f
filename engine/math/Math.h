#pragma once
// Scalar, vector and rotation helpers in the engine's conventions.
//
// World space is left-handed: x right, y up, z forward. Angles at this API are
// in degrees. Rotations are glm quaternions; `a * b` applies b in the frame
// already turned by a (glm's Hamilton product already behaves so).
//
// Euler(x, y, z) turns about z first, then about x, then about y, each about
// the fixed world axes (q = qy * qx * qz). A positive pitch (x) lowers the nose
// (+z turns toward -y); a positive yaw (y) turns +z toward +x.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.17549435e-38f;  // smallest normal float
inline constexpr float kInfinity = __builtin_huge_valf();

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Quat kIdentity{1, 0, 0, 0};

// ---- Scalars ----
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Fraction of value between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length); 0 when length <= 0.
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// -1 for negative values, +1 otherwise (zero included).
float Sign(float v);
// Equal within a relative 1e-6 (with a tiny absolute floor near zero).
bool Approximately(float a, float b);
// Angle in degrees mapped into (-180, 180].
float SignedAngle180(float degrees);
// Angle in degrees mapped into [0, 360).
float WrapAngle360(float degrees);

// Critically damped spring toward target; velocity is the caller's state.
// smoothTime is clamped to at least 0.0001; maxSpeed limits the change rate.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

// ---- Vectors ----
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);
// v shortened to maxLength when longer; a negative limit acts as 0.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// Unit vector, or zero when the length is below 1e-5.
Vec3 Normalized(const Vec3& v);
Vec2 Normalized(const Vec2& v);
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Unsigned angle in degrees; 0 when |a||b| < 1e-15.
float Angle(const Vec3& from, const Vec3& to);
// Angle in degrees, signed by the side of `axis` the turn goes around.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Equality within 1e-10 of squared distance.
bool ApproxEqual(const Vec3& a, const Vec3& b);

// ---- Rotations ----
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
// Angles (x, y, z) in [0, 360) such that Euler(result) == q. Near gimbal lock
// (pitch at +/-90) the roll is 0 and the yaw carries the whole turn.
// "Near" means cos(pitch) < 1e-5, i.e. within about 0.0006 degrees.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z is `forward` and whose +y is as near `up` as possible.
// Zero forward gives identity; forward parallel to up keeps forward and takes
// an up perpendicular to it (world forward turned, or world right): the
// shortest turn of world forward onto forward, which keeps x on world right
// when forward is vertical.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0, 1, 0});
// Shortest turn taking from's direction to to's; identity when either is zero.
// Opposite vectors take half a turn about world up made perpendicular to from,
// or about world right when from is vertical.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// The small rotation helpers are inline: transforms call them along every
// parent chain.
inline Quat Inverse(const Quat& q) { return glm::inverse(q); }
inline Quat Normalize(const Quat& q) { return glm::normalize(q); }
inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }
inline float Dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }
// 2 * acos(min(|dot|, 1)) in degrees, 0 when |dot| > 0.999999.
float Angle(const Quat& a, const Quat& b);
// Componentwise lerp of the quaternions, then normalization; t clamped to [0, 1].
// b is negated first when the two lie in opposite hemispheres (shortest path);
// a result of near-zero norm returns b.
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
// Spherical interpolation along the shortest arc; t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Turns from toward to by at most maxDegrees (reaching to when closer).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Position/rotation/scale matrix.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
