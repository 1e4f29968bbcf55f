/*
 * Runs aiming as two timed routines that Update starts from the held input, with aim_, arming_ and
 * generation_ as their shared state. ToggleAimOn raises aim_ and then registers the override with
 * the manager, which from then on calls the two Local methods to steer camera and body.
 * ToggleAimOff undoes this in reverse, dropping aim_ first and the override last.
 */
#include "game/onfoot/AimBehaviourBasicMobile.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

using engine::Vec3;
namespace math = engine::math;

void AimBehaviourBasicMobile::Start() { aimBool_ = engine::Animator::StringToHash("Aim"); }

float AimBehaviourBasicMobile::rawAim() const { return VirtualInput::GetAxisRaw(world(), settings.aimButton); }

void AimBehaviourBasicMobile::Update() {
  BasicBehaviourMobile* m = manager();
  if (!m) return;
  const float r = rawAim();
  // Tests the held value, not the press, so a refused arming is tried again while the input stays
  // down. With the default delays, a press 0.1 s after a release is refused until the old override
  // ends at about 0.35 s.
  if (r != 0 && !aim_ && !arming_) {
    StartCoroutine(ToggleAimOn());
  } else if (aim_ && r == 0) {
    StartCoroutine(ToggleAimOff());
  }
  canSprint_ = !aim_;
  if (aim_ && VirtualInput::GetButtonDown(world(), settings.shoulderButton)) {
    settings.aimCamOffset.x = -settings.aimCamOffset.x;
    settings.aimPivotOffset.x = -settings.aimPivotOffset.x;
  }
  if (auto* anim = m->GetAnim()) anim->SetBool(aimBool_, aim_);
}

engine::Routine AimBehaviourBasicMobile::ToggleAimOn() {
  // One arming at a time: the frames that follow a press do not start more.
  arming_ = true;
  const uint32_t started = generation_;
  co_await engine::WaitForSeconds{settings.armDelay};
  arming_ = false;
  BasicBehaviourMobile* m = manager();
  // The input is checked again: a tap shorter than the wait does not aim.
  if (!m || started != generation_ || rawAim() == 0 || m->GetTempLockStatus(GetBehaviourCode()) ||
      m->IsOverriding(this)) {
    co_return;
  }
  // The new number makes a release routine still waiting stop at its next check.
  const uint32_t mine = ++generation_;
  aim_ = true;
  // Each new aim starts on the positive side: an offset swapped to -0.5 returns to 0.5.
  settings.aimCamOffset.x = std::fabs(settings.aimCamOffset.x);
  settings.aimPivotOffset.x = std::fabs(settings.aimPivotOffset.x);
  co_await engine::WaitForSeconds{settings.overrideDelay};
  if (mine != generation_) co_return;  // released meanwhile
  // Fetched again, as the manager may have gone during the wait.
  m = manager();
  if (!m) co_return;
  if (auto* anim = m->GetAnim()) anim->SetFloat(speedFloat_, 0);
  m->OverrideWithBehaviour(*this);
}

engine::Routine AimBehaviourBasicMobile::ToggleAimOff() {
  // Cleared before the wait, so the following frames do not start further releases.
  aim_ = false;
  const uint32_t mine = ++generation_;
  co_await engine::WaitForSeconds{settings.resetDelay};
  if (mine != generation_) co_return;  // aiming again: the camera stays
  BasicBehaviourMobile* m = manager();
  if (!m) co_return;
  if (auto* camera = m->GetCamScript()) {
    camera->ResetTargetOffsets();
    camera->ResetMaxVerticalAngle();
  }
  co_await engine::WaitForSeconds{settings.revokeDelay};
  if (mine != generation_) co_return;
  if ((m = manager())) m->RevokeOverridingBehaviour(*this);
}

void AimBehaviourBasicMobile::LocalFixedUpdate() {
  BasicBehaviourMobile* m = manager();
  // The override outlasts aim_ by both release delays; without this test the offsets would be
  // written back after the camera's reset.
  if (!m || !aim_) return;
  if (auto* camera = m->GetCamScript()) camera->SetTargetOffsets(settings.aimPivotOffset, settings.aimCamOffset);
}

void AimBehaviourBasicMobile::LocalLateUpdate() { Rotating(); }

void AimBehaviourBasicMobile::Rotating() {
  // Relies on a manager being present: this is reached through the manager's own late dispatch.
  BasicBehaviourMobile& m = *manager();
  ThirdPersonOrbitCamBasicMobile* camera = m.GetCamScript();
  if (!camera || !m.playerCamera) return;
  Vec3 forward = m.playerCamera->forward();
  forward.y = 0;
  // A camera looking straight up or down leaves no horizontal part to normalize, so zero is
  // stored, which Repositioning ignores.
  m.SetLastDirection(math::Magnitude(forward) <= 1e-5f ? Vec3(0) : math::Normalized(forward));
  const engine::Quat target = math::Euler(0, camera->GetH(), 0);
  const engine::Quat current = transform().rotation();
  const float angle = math::Angle(current, target);
  // The share of the turn grows with the angle: at smoothing 0.15 and a 0.02 s frame, 90 degrees
  // off gives 0.27 and 10 degrees gives 0.03. The clamp prevents overshoot.
  const float t = math::Clamp(angle * settings.aimTurnSmoothing * world().time().deltaTime(), 0.0f, 1.0f);
  transform().setRotation(math::Slerp(current, target, t));
}

void AimBehaviourBasicMobile::OnGUI() {
  BasicBehaviourMobile* m = manager();
  ThirdPersonOrbitCamBasicMobile* camera = m ? m->GetCamScript() : nullptr;
  if (!crosshair || !camera || !aim_) return;
  if (camera->GetCurrentPivotMagnitude(settings.aimPivotOffset) >= settings.settledPivot) return;
  engine::Gui& gui = world().system<engine::Gui>();
  const float w = static_cast<float>(crosshair->width());
  const float h = static_cast<float>(crosshair->height());
  gui.DrawTexture({gui.screenWidth() / 2 - w * 0.5f, gui.screenHeight() / 2 - h * 0.5f, w, h}, crosshair);
}

}  // namespace Ridcore
