#pragma once
// The on-foot character's camera: it orbits a pivot above the first active of
// three candidate targets, turned by the "Analog X"/"Analog Y" stick and, when
// camTouchscreen is set, by a free finger (one that does not hold a stick).
// Each frame it searches, from the wanted camera offset inwards in 0.2 steps,
// for the first position with a clear view both ways between it and the
// target's pivot (triggers and the target's own colliders do not block), and
// eases its offsets there. Behaviours steer it through target offsets, a
// target field of view and a target upper pitch limit. It runs in Update.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace Ridcore {

struct OrbitCamSettings {
  engine::Vec3 pivotOffset{0, 1.7f, 0};
  engine::Vec3 camOffset{0, 0, -3};
  float smooth = 10;
  float horizontalAimingSpeed = 6;
  float verticalAimingSpeed = 6;
  float maxVerticalAngle = 30;
  float minVerticalAngle = -60;
  std::string XAxis = "Analog X";
  std::string YAxis = "Analog Y";
  bool camTouchscreen = false;
};

class ThirdPersonOrbitCamBasicMobile : public engine::Behaviour {
 public:
  explicit ThirdPersonOrbitCamBasicMobile(engine::GameObject& owner) : Behaviour(owner) {}

  engine::Handle<engine::Transform> player;
  engine::Handle<engine::Transform> player2;
  engine::Handle<engine::Transform> player3;
  OrbitCamSettings settings;

  // Eased toward by the field of view; the behaviour manager writes it.
  float targetFOV = 60;
  float defaultFOV() const { return defaultFOV_; }

  // The first candidate active in the hierarchy, else `player` (may be null).
  engine::Transform* CurrentPlayer() const;
  float GetH() const { return angleH_; }
  float angleV() const { return angleV_; }
  float targetMaxVerticalAngle() const { return targetMaxVerticalAngle_; }
  engine::Vec3 targetCamOffset() const { return targetCamOffset_; }
  engine::Vec3 smoothCamOffset() const { return smoothCamOffset_; }
  bool isCustomOffset() const { return isCustomOffset_; }

  void SetTargetOffsets(const engine::Vec3& pivot, const engine::Vec3& cam);
  void ResetTargetOffsets();
  void ResetYCamOffset() { targetCamOffset_.y = settings.camOffset.y; }
  void SetYCamOffset(float y) { targetCamOffset_.y = y; }
  void SetXCamOffset(float x) { targetCamOffset_.x = x; }
  void SetFOV(float fov) { targetFOV = fov; }
  void ResetFOV() { targetFOV = defaultFOV_; }
  void SetMaxVerticalAngle(float angle) { targetMaxVerticalAngle_ = angle; }
  void ResetMaxVerticalAngle() { targetMaxVerticalAngle_ = settings.maxVerticalAngle; }

  // Whether the camera at `p` sees the target's pivot (and, reversed, the pivot sees `p`).
  bool ViewingPosCheck(const engine::Vec3& p);
  bool ReverseViewingPosCheck(const engine::Vec3& p);
  bool DoubleViewingPosCheck(const engine::Vec3& p) { return ViewingPosCheck(p) && ReverseViewingPosCheck(p); }
  // How far the eased pivot still is from `pivot`.
  float GetCurrentPivotMagnitude(const engine::Vec3& pivot) const;
  // Index of the touch that drags the camera (not one holding a stick, moved this frame), or -1.
  int NonAnalogScreenMove() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Whether a sphere cast from `from` to `to` hits something other than the
  // target (and, when `alsoSkip` is given, other than that object).
  bool clearCast(const engine::Vec3& from, const engine::Vec3& to, const engine::Transform* alsoSkip);

  float angleH_ = 0;
  float angleV_ = 0;
  engine::Vec3 smoothPivotOffset_{0, 0, 0};
  engine::Vec3 smoothCamOffset_{0, 0, 0};
  engine::Vec3 targetPivotOffset_{0, 0, 0};
  engine::Vec3 targetCamOffset_{0, 0, 0};
  float defaultFOV_ = 60;
  float targetMaxVerticalAngle_ = 30;
  bool isCustomOffset_ = false;
};

}  // namespace Ridcore
