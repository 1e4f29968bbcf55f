#pragma once
// An on-screen marker for one target in the world (a delivery point, a
// destination), shown while the players are far from it and it lies in
// front of the camera, kept inside the screen.
//
// Each frame every listed player decides in list order: farther than
// `displayDistance` with the target in front of the camera shows the marker
// at the target's screen point (clamped so the marker stays whole on
// screen); nearer, or the target behind the camera, hides it. The last
// listed player wins. Without a camera the marker is hidden; without
// players, target or image nothing changes. The marker sits on an overlay
// canvas, where positions are screen pixels.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine

namespace Ridcore {

class LocationMarker : public engine::Behaviour {
 public:
  explicit LocationMarker(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::Transform>> players;
  engine::Handle<engine::Transform> target;
  engine::Handle<engine::Image> markerImage;
  float displayDistance = 50;
  // Kept for the scene's settings; every distance up to displayDistance hides the marker.
  float hideDistance = 5;
  // The marker's size in screen pixels, applied at start.
  engine::Vec2 fixedSize{100, 100};
  // The main camera at start when not set.
  engine::Handle<engine::Camera> primaryCamera;
  // Used while the primary camera is missing or inactive.
  engine::Handle<engine::Camera> secondaryCamera;
  engine::Handle<engine::RectTransform> markerRectTransform;

  // `value` kept within [lo, hi] tested in that order: below lo gives lo,
  // else above hi gives hi (so lo wins when the range is empty).
  static float ClampLowFirst(float value, float lo, float hi);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Camera* activeCamera() const;
  void place(const engine::Vec3& screenPoint);
};

}  // namespace Ridcore
