/*
 * Supplies the matrices that take a world point through view space to clip space, and the pixel
 * mapping that follows. Degenerate camera input is clamped before the perspective matrix is built.
 * The directional shadow matrix reuses the same view and orthographic functions, so lights and
 * cameras follow one convention.
 */
#include "engine/render/gl/ClipSpace.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

namespace engine::clip {

Mat4 view(const Vec3& eye, const Quat& rotation) {
  const Mat4 inverseRotation = glm::mat4_cast(math::Inverse(math::Normalize(rotation)));
  Mat4 result = inverseRotation;
  // The inverse of rotate-then-translate moves by -eye first and rotates afterwards, so the
  // translation column is the rotated -eye.
  result[3] = inverseRotation * Vec4(-eye, 1.0f);
  result[3].w = 1.0f;
  return result;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  const float fov = math::Clamp(fovYDegrees, 0.01f, 179.0f) * math::kDeg2Rad;
  // A zero, negative or NaN aspect fails this comparison and becomes 1, which avoids a division by
  // zero in the projection.
  const float safeAspect = aspect > 1e-6f ? aspect : 1.0f;
  const float safeNear = std::max(nearClip, 1e-4f);
  // Far must stay beyond near, since the depth terms divide by their difference.
  const float safeFar = std::max(farClip, safeNear * 1.001f);
  return glm::perspectiveLH_NO(fov, safeAspect, safeNear, safeFar);
}

Mat4 orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
  return glm::orthoLH_NO(left, right, bottom, top, nearClip, farClip);
}

Mat4 pixels(float width, float height) {
  return glm::orthoLH_NO(0.0f, std::max(width, 1.0f), 0.0f, std::max(height, 1.0f), -1.0f, 1.0f);
}

PixelRect viewportPixels(const Vec4& normalizedRect, int width, int height) {
  const float x0 = math::Clamp01(normalizedRect.x);
  const float y0 = math::Clamp01(normalizedRect.y);
  const float x1 = math::Clamp01(normalizedRect.x + normalizedRect.z);
  const float y1 = math::Clamp01(normalizedRect.y + normalizedRect.w);
  PixelRect rect;
  rect.x = static_cast<int>(std::lround(x0 * static_cast<float>(width)));
  rect.y = static_cast<int>(std::lround(y0 * static_cast<float>(height)));
  // Edges are rounded, not sizes, so adjoining viewports meet exactly: on a width of 101, the
  // halves cover 0 to 51 and 51 to 101.
  rect.width = std::max(0, static_cast<int>(std::lround(x1 * static_cast<float>(width))) - rect.x);
  rect.height = std::max(0, static_cast<int>(std::lround(y1 * static_cast<float>(height))) - rect.y);
  return rect;
}

Vec3 worldToPixels(const Mat4& viewMatrix, const Mat4& projection, const PixelRect& viewport, const Vec3& world) {
  const Vec4 inView = viewMatrix * Vec4(world, 1.0f);
  const Vec4 inClip = projection * inView;
  // Only the magnitude is guarded. A negative w is kept, so points behind the camera get mirrored
  // x and y, and callers need z to tell them apart.
  const float w = std::fabs(inClip.w) > 1e-12f ? inClip.w : 1e-12f;
  const float ndcX = inClip.x / w;
  const float ndcY = inClip.y / w;
  return {static_cast<float>(viewport.x) + (ndcX * 0.5f + 0.5f) * static_cast<float>(viewport.width),
          static_cast<float>(viewport.y) + (ndcY * 0.5f + 0.5f) * static_cast<float>(viewport.height), inView.z};
}

Mat4 directionalShadow(const Vec3& lightDirection, const Vec3& focus, float radius, int mapSize) {
  Vec3 direction = math::Normalized(lightDirection);
  if (direction == Vec3(0.0f)) direction = Vec3(0, -1, 0);
  const Mat4 lightRotation = view(Vec3(0.0f), math::LookRotation(direction));
  const float r = std::max(radius, 0.01f);
  // The light's view has no translation, which keeps the texel grid fixed in the world while the
  // focus moves.
  Vec3 centre = Vec3(lightRotation * Vec4(focus, 1.0f));
  const float texel = 2.0f * r / static_cast<float>(std::max(mapSize, 1));
  // With radius 10 and a 1000-texel map, a texel is 0.02 wide, so 1.234 snaps down to 1.22.
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  // Casters up to two radii toward the light still reach the map.
  return orthographic(centre.x - r, centre.x + r, centre.y - r, centre.y + r, centre.z - 2.0f * r, centre.z + r) *
         lightRotation;
}

}  // namespace engine::clip
