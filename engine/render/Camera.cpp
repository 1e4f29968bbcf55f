/*
 * Lists cameras while they are enabled and converts points between world, viewport and screen.
 * Each conversion takes a new projection() snapshot, so it follows the current transform, settings
 * and screen size, and leaves the arithmetic to CameraProjection. Screen conversions pass through
 * viewport space in both directions.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/LiveComponents.h"

namespace engine {

void Camera::OnEnable() { LiveComponents<Camera>::add(*this); }

void Camera::OnDisable() { LiveComponents<Camera>::remove(*this); }

Camera* Camera::main(World& world) {
  for (Camera* camera : LiveComponents<Camera>::of(world)) {
    if (camera->CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
  std::vector<Camera*> cameras = LiveComponents<Camera>::of(world);
  // The sort must be stable: cameras of equal depth keep their order from the live list. It works
  // on a local vector, not on that list.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

CameraProjection Camera::projection() const {
  const Screen& screen = world().system<Input>().screen();
  CameraProjection p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  p.fieldOfView = fieldOfView;
  p.nearClip = nearClipPlane;
  p.farClip = farClipPlane;
  p.rect = rect;
  p.screenWidth = screen.width();
  p.screenHeight = screen.height();
  return p;
}

// pixelRect() carries the width in z and the height in w. Rounding to nearest turns 959.6 into
// 960, where a plain cast would give 959.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(projection().pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(projection().pixelRect().w)); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  // One snapshot serves both steps, so they work from the same placement and screen size.
  const CameraProjection p = projection();
  return p.viewportToScreen(p.worldToViewport(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const CameraProjection p = projection();
  return p.viewportToWorld(p.screenToViewport(screen));
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  const CameraProjection p = projection();
  const Vec3 viewport = p.screenToViewport(screen);
  // The depth is dropped here, since a ray needs only a viewport position.
  return p.viewportRay({viewport.x, viewport.y});
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const { return projection().worldToViewport(world); }
Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const { return projection().viewportToWorld(viewport); }
Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  return projection().viewportRay({viewport.x, viewport.y});
}

}  // namespace engine
