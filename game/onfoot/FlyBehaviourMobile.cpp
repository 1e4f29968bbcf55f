/*
 * Switches flight on and off by button and turns stick input into thrust while flight is the
 * manager's current behaviour. Update settles fly_ once per frame, registering or unregistering
 * this behaviour's code, and LocalFixedUpdate applies the force in physics steps. Registration is
 * what ties the two together: fly_ survives a frame only while the manager still names this code
 * as current.
 */
#include "game/onfoot/FlyBehaviourMobile.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/OnFootTurning.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
}  // namespace

void FlyBehaviourMobile::Start() {
  flyBool_ = engine::Animator::StringToHash("Fly");
  col_.reset(GetComponent<engine::CapsuleCollider>());
  if (BasicBehaviourMobile* m = manager()) m->SubscribeBehaviour(*this);
}

void FlyBehaviourMobile::standUp() {
  if (auto* capsule = col_.get()) capsule->setDirection(kAxisY);
}

// Dereferences manager() unchecked; Update, its caller, has already returned if there is none.
void FlyBehaviourMobile::endFlight() {
  if (auto* camera = manager()->GetCamScript()) camera->ResetMaxVerticalAngle();
}

void FlyBehaviourMobile::Update() {
  BasicBehaviourMobile* m = manager();
  if (!m) return;
  // Taken before the toggle, so the comparison below catches both ways out, a button press and
  // losing the current role, and ends a flight just once.
  const bool wasFlying = fly_;
  if (VirtualInput::GetButtonDown(world(), settings.flyButton) && !m->IsOverriding() &&
      !m->GetTempLockStatus(m->GetDefaultBehaviour())) {
    // Flipped first because the gravity setting and the branch below read the new value.
    fly_ = !fly_;
    m->UnlockTempBehaviour(m->GetDefaultBehaviour());
    if (auto* body = m->GetRigidBody()) body->setUseGravity(!fly_);
    if (fly_) {
      m->RegisterBehaviour(GetBehaviourCode());
    } else {
      standUp();
      if (auto* camera = m->GetCamScript()) camera->ResetTargetOffsets();
      m->UnregisterBehaviour(GetBehaviourCode());
    }
  }
  fly_ = fly_ && m->IsCurrentBehaviour(GetBehaviourCode());
  if (wasFlying && !fly_) endFlight();
  if (auto* anim = m->GetAnim()) anim->SetBool(flyBool_, fly_);
}

void FlyBehaviourMobile::OnOverride() { standUp(); }

void FlyBehaviourMobile::LocalFixedUpdate() {
  BasicBehaviourMobile* m = manager();
  if (!m) return;
  if (auto* camera = m->GetCamScript()) camera->SetMaxVerticalAngle(settings.flyMaxVerticalAngle);
  FlyManagement(m->GetH(), m->GetV());
}

void FlyBehaviourMobile::FlyManagement(float h, float v) {
  BasicBehaviourMobile& m = *manager();
  const Vec3 direction = Rotating(h, v);
  const float factor = m.IsSprinting() ? settings.sprintFactor : 1.0f;
  if (auto* body = m.GetRigidBody()) {
    // Acceleration mode leaves mass out. With the defaults a unit direction gives 4 * 100 = 400,
    // or 800 while sprinting.
    body->AddForce(direction * settings.flySpeed * 100.0f * factor, engine::ForceMode::Acceleration);
  }
}

Vec3 FlyBehaviourMobile::Rotating(float h, float v) {
  BasicBehaviourMobile& m = *manager();
  const Vec3 forward = m.playerCamera ? math::Normalized(m.playerCamera->forward()) : Vec3(0, 0, 1);
  const Vec3 direction = TurnTowardInput(m, forward, h, v);
  // Either axis alone is enough, in either direction: h = 0, v = -0.5 lies flat, while exactly 0.1
  // stays upright.
  if (std::fabs(h) > settings.lieFlatInput || std::fabs(v) > settings.lieFlatInput) {
    if (auto* capsule = col_.get()) capsule->setDirection(kAxisZ);
  } else {
    m.Repositioning();
    standUp();
  }
  return direction;
}

}  // namespace Ridcore
