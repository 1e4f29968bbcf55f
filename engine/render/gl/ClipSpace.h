#pragma once
// The one place where the engine's left-handed world (x right, y up,
// z forward) meets GL's clip space.
//
// View space keeps the world's handedness: the camera looks along +z with +y
// up and +x right. The projections below map that view space straight onto
// GL's normalised device coordinates (x right, y up, depth -1 near .. +1 far),
// which are themselves left-handed, so nothing is mirrored: a triangle wound
// clockwise as seen by the camera is still clockwise on screen.
//
// Pixel space (UI, screenshots, pointer positions) has its origin at the
// bottom-left corner of the drawable, x right and y up, in drawable pixels.

#include "engine/math/Math.h"

namespace engine::clip {

// Front faces are the ones wound clockwise as seen by the camera.
inline constexpr bool kFrontFacesClockwise = true;

// World -> view: the inverse of the camera's placement (scale ignored).
Mat4 view(const Vec3& eye, const Quat& rotation);

// View -> clip for a perspective camera; fovY is the full vertical angle in
// degrees. Aspect, near and far are clamped to usable values.
Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);

// View -> clip for the box [left, right] x [bottom, top] x [near, far] in view space.
Mat4 orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

// Pixel space of a width x height target -> clip.
Mat4 pixels(float width, float height);

// A pixel rectangle: origin at the bottom-left, in pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A normalised viewport rectangle (0..1 of the target, bottom-left origin)
// in pixels of a width x height target, clipped to it.
PixelRect viewportPixels(const Vec4& normalizedRect, int width, int height);

// Where a world point lands in pixel space of `viewport`: x, y in pixels and
// z the view depth (negative behind the camera).
Vec3 worldToPixels(const Mat4& view, const Mat4& projection, const PixelRect& viewport, const Vec3& world);

// A light-space matrix (world -> clip) for a directional light shining along
// `lightDirection` that covers a sphere of `radius` around `focus`. The centre
// is snapped to shadow-map texels so a moving focus does not shimmer.
Mat4 directionalShadow(const Vec3& lightDirection, const Vec3& focus, float radius, int mapSize);

}  // namespace engine::clip
