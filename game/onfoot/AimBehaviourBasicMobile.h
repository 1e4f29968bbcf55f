#pragma once
// Aiming while the aim input is held. It never subscribes: it arms after
// 0.05 s (only if the input is still held, nothing else holds the lock and
// it does not already override), moves the camera over the right shoulder,
// and 0.1 s later overrides every other behaviour. While overriding it keeps
// the camera's offsets on the shoulder, turns the body with the camera's yaw,
// forbids sprinting and draws the crosshair once the pivot has settled. The
// shoulder button swaps shoulders. Release: aiming stops at once, 0.3 s later
// the camera resets, 0.05 s after that the override ends.
//
// Each arming and each release starts a new generation; a routine whose
// generation has passed ends without acting, so a quick re-press neither
// arms twice nor has an old release revoke the new aim.

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Texture.h"
#include "game/onfoot/GenericBehaviour.h"

namespace Ridcore {

struct AimSettings {
  std::string aimButton = "Aim";
  std::string shoulderButton = "Aim Shoulder";
  float aimTurnSmoothing = 0.15f;
  engine::Vec3 aimPivotOffset{0.5f, 1.2f, 0};
  engine::Vec3 aimCamOffset{0, 0.4f, -0.7f};
  float armDelay = 0.05f;
  float overrideDelay = 0.1f;
  float resetDelay = 0.3f;
  float revokeDelay = 0.05f;
  float settledPivot = 0.05f;  // crosshair once the pivot is this close
};

class AimBehaviourBasicMobile : public GenericBehaviour {
 public:
  explicit AimBehaviourBasicMobile(engine::GameObject& owner) : GenericBehaviour(owner) {}

  AimSettings settings;
  engine::TextureRef crosshair;

  bool aiming() const { return aim_; }
  uint32_t generation() const { return generation_; }

  void LocalFixedUpdate() override;
  void LocalLateUpdate() override;

 protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  engine::Routine ToggleAimOn();
  engine::Routine ToggleAimOff();
  void Rotating();
  float rawAim() const;

  int aimBool_ = 0;
  bool aim_ = false;
  bool arming_ = false;
  uint32_t generation_ = 0;
};

}  // namespace Ridcore
