/*
 * Projects screen points onto a rectangle's plane and converts them to its local space. The
 * containment test builds on the local conversion, which builds on the world one, so a plane seen
 * edge-on makes all three return false. World x/y and screen pixels are the same numbers here, so
 * the cameras go unused.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* /*camera*/, Vec3& worldPoint) {
  // A parent resize may not have reached the Transform yet, so this must run before its position
  // and axes are read.
  rect.refreshPlacement();
  const Transform& t = rect.transform();
  // A line through the screen point along the view direction (+z), met with the rectangle's plane.
  const Vec3 origin(screenPoint.x, screenPoint.y, 0);
  const Vec3 direction(0, 0, 1);
  const Vec3 normal = t.forward();
  const float facing = glm::dot(direction, normal);
  // Near zero the line runs parallel to the plane and the division below would blow up. Taking the
  // absolute value lets a rectangle facing the other way through.
  if (std::fabs(facing) < 1e-6f) return false;
  const float distance = glm::dot(t.position() - origin, normal) / facing;
  worldPoint = origin + direction * distance;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vec3 local = rect.transform().InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* /*camera*/, const Vec3& worldPoint) {
  return {worldPoint.x, worldPoint.y};
}

}  // namespace engine
