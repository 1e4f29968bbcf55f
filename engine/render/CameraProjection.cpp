/*
 * Converts points between world, view, viewport and screen space by direct formulas. View space is
 * the hub: world points enter it through the inverse of the camera's placement, then are divided
 * by depth and the frustum's half extents to reach viewport space, and the way back multiplies by
 * them again. Viewport and screen space differ only by the clamped pixel rectangle, which also
 * supplies the aspect.
 */
#include "engine/render/CameraProjection.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Half extents of the view frustum's cross-section at depth 1.
Vec2 HalfExtentsAtUnitDepth(const CameraProjection& p) {
  // At 60 degrees halfHeight is tan(30) = 0.577, and a 16:9 viewport then has a half width of
  // 1.026.
  const float halfHeight = std::tan(0.5f * p.safeFieldOfView() * math::kDeg2Rad);
  return {halfHeight * p.aspect(), halfHeight};
}

}  // namespace

Vec4 CameraProjection::pixelRect() const {
  // The corners are clamped rather than the size, so a rect hanging off the screen is cut: x =
  // -0.25 with width 0.5 leaves 0 to 0.25.
  const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
  const float x1 = math::Clamp01(rect.x + rect.z), y1 = math::Clamp01(rect.y + rect.w);
  const auto w = static_cast<float>(std::max(screenWidth, 1));
  const auto h = static_cast<float>(std::max(screenHeight, 1));
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float CameraProjection::aspect() const {
  const Vec4 pixels = pixelRect();
  return pixels.z > 0 && pixels.w > 0 ? pixels.z / pixels.w : 1.0f;
}

float CameraProjection::safeFieldOfView() const { return math::Clamp(fieldOfView, 0.01f, 179.0f); }
float CameraProjection::safeNear() const { return std::max(nearClip, 1e-4f); }
// Built on safeNear, so a far clip at or before the near plane is moved just beyond it.
float CameraProjection::safeFar() const { return std::max(farClip, safeNear() * 1.001f); }

Vec3 CameraProjection::worldToView(const Vec3& world) const {
  return math::Rotate(math::Inverse(rotation), world - position);
}

Vec3 CameraProjection::viewToWorld(const Vec3& view) const { return position + math::Rotate(rotation, view); }

Vec3 CameraProjection::worldToViewport(const Vec3& world) const {
  const Vec3 view = worldToView(world);
  const Vec2 half = HalfExtentsAtUnitDepth(*this);
  // Keep the division finite for points in the camera's plane.
  const float depth = std::fabs(view.z) > 1e-7f ? view.z : (view.z < 0 ? -1e-7f : 1e-7f);
  return {0.5f + 0.5f * view.x / (depth * half.x), 0.5f + 0.5f * view.y / (depth * half.y), view.z};
}

Vec3 CameraProjection::viewportToWorld(const Vec3& viewport) const {
  const Vec2 half = HalfExtentsAtUnitDepth(*this);
  const float depth = viewport.z;
  return viewToWorld({(2 * viewport.x - 1) * half.x * depth, (2 * viewport.y - 1) * half.y * depth, depth});
}

Vec3 CameraProjection::viewportToScreen(const Vec3& viewport) const {
  const Vec4 pixels = pixelRect();
  return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

Vec3 CameraProjection::screenToViewport(const Vec3& screen) const {
  const Vec4 pixels = pixelRect();
  return {pixels.z > 0 ? (screen.x - pixels.x) / pixels.z : 0.0f, pixels.w > 0 ? (screen.y - pixels.y) / pixels.w : 0.0f,
          screen.z};
}

Ray CameraProjection::viewportRay(const Vec2& viewport) const {
  const Vec3 onNear = viewportToWorld({viewport.x, viewport.y, safeNear()});
  return {onNear, math::Normalized(onNear - position)};
}

Mat4 CameraProjection::worldToViewMatrix() const {
  const Quat inverse = math::Inverse(rotation);
  Mat4 result = glm::mat4_cast(inverse);
  // Rotating (p - position) equals rotating p and adding the rotated -position, so this column
  // makes the matrix agree with worldToView.
  result[3] = Vec4(math::Rotate(inverse, -position), 1.0f);
  return result;
}

}  // namespace engine
