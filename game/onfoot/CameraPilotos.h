#pragma once
// A stand-alone follow camera for a tagged player object: it stays `distance`
// behind and `height` above the target, eases its height and yaw, and turns
// its yaw by a finger dragged over `rotationPanel`. Until a tagged object
// exists it searches for one every frame.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Ridcore {

class CameraPilotos : public engine::Behaviour {
 public:
  explicit CameraPilotos(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Camera the panel test uses.
  engine::Handle<engine::Camera> mainCamera;
  // Drag area; unset: a touch anywhere turns the camera.
  engine::Handle<engine::RectTransform> rotationPanel;
  // Degrees of yaw per pixel of horizontal drag.
  float rotationSpeed = 0.2f;
  // Tags searched in order for the object to follow.
  std::vector<std::string> playerTags{"Player"};
  engine::Handle<engine::Transform> target;
  float distance = 5;
  float height = 2;
  float heightDamping = 2;
  float rotationDamping = 3;

  float wantedRotationAngle() const { return wantedRotationAngle_; }

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void FindPlayerByTags();
  void HandleInputRotation();
  void FollowAndRotateTarget();

  bool isRotating_ = false;
  engine::Vec2 lastTouchPosition_{0, 0};
  float wantedRotationAngle_ = 0;
};

}  // namespace Ridcore
