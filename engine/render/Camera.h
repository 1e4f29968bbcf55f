#pragma once
// A view of the World. It renders while it is enabled and its object is
// active (switching the object on and off is how the game changes cameras);
// cameras draw in ascending depth. The projection conventions are in
// CameraProjection.h; the screen is the World's (Input's screen size).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static inline const std::string kMainCameraTag = "MainCamera";

  explicit Camera(GameObject& owner) : Behaviour(owner) {}

  // ---- Settings ----
  float fieldOfView = 60;     // full vertical angle, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;            // drawing order, lowest first
  Vec4 rect{0, 0, 1, 1};      // viewport on the screen, fractions, bottom-left origin

  // The first enabled camera (in enable order) on an active object tagged "MainCamera", or null.
  static Camera* main(World& world);
  // Enabled cameras on active objects in drawing order (depth, then enable order).
  static std::vector<Camera*> allCameras(World& world);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return projection().aspect(); }
  // The camera's current placement, settings and screen, for the conversions.
  CameraProjection projection() const;

  // (x, y) in screen pixels, z the view depth.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // `screen.z` is the view depth at which to place the point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Mat4 worldToCameraMatrix() const { return projection().worldToViewMatrix(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
