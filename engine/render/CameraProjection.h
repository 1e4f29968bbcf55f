#pragma once
// How a camera maps the world to the screen: the one place the projection
// conventions are defined (the GL renderer maps the same spaces onto GL).
//
// - World and view space are left-handed: x right, y up, z forward. View
//   space is the camera's own frame: +z is the view direction. World to
//   view is the inverse of the camera's position and rotation (no scale).
// - Perspective: fieldOfView is the full vertical angle in degrees; the
//   aspect is the viewport's pixel width over its pixel height.
// - Viewport space: (0, 0) is the bottom-left corner of the camera's
//   viewport and (1, 1) its top-right.
// - Screen space: pixels of the whole screen, origin at the bottom-left
//   corner, x right, y up. The camera's rect (x, y, width, height as
//   fractions of the screen, bottom-left origin) places its viewport.
// - Points carry a third component, the view depth: the distance along the
//   camera's forward axis. It is negative behind the camera, where x and y
//   are mirrored and mean nothing on screen.
// - Rays through screen or viewport points start on the near plane.
// Field of view, clip planes and aspect are kept in usable ranges
// (fov 0.01..179, near >= 1e-4, far > near).

#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace engine {

struct CameraProjection {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  Vec4 rect{0, 0, 1, 1};
  int screenWidth = 1280;
  int screenHeight = 720;

  // The viewport in screen pixels: x, y (bottom-left corner), width, height.
  Vec4 pixelRect() const;
  float aspect() const;
  float safeFieldOfView() const;
  float safeNear() const;
  float safeFar() const;

  Vec3 worldToView(const Vec3& world) const;
  Vec3 viewToWorld(const Vec3& view) const;
  // Viewport points (x, y in viewport space, z the view depth).
  Vec3 worldToViewport(const Vec3& world) const;
  Vec3 viewportToWorld(const Vec3& viewport) const;
  // Screen points (x, y in pixels, z the view depth).
  Vec3 viewportToScreen(const Vec3& viewport) const;
  Vec3 screenToViewport(const Vec3& screen) const;
  Ray viewportRay(const Vec2& viewport) const;
  // World to view space as a matrix (column vectors).
  Mat4 worldToViewMatrix() const;
};

}  // namespace engine
