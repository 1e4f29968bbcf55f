#pragma once
// Conversions between screen points and UI rectangles.
//
// Every canvas is a screen-space overlay whose world space is screen pixels,
// so the camera arguments (a pointer event's press camera, or a scene
// camera the caller passes) do not change the result; they are accepted so
// callers can pass what they hold.

#include "engine/math/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The screen point on the rectangle's plane, in the rectangle's local
  // space. False (and `localPoint` untouched) when the plane is edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec2& localPoint);
  // The same point in world space.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec3& worldPoint);
  // Whether the screen point falls inside the rectangle (minimum edges inside, maximum edges outside).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                           const Camera* camera = nullptr);
  // Screen point of a world position on an overlay canvas.
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& worldPoint);
};

}  // namespace engine
