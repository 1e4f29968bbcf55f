/*
 * Turns stick input into a heading and an animator speed, and runs a jump from button press to
 * landing. Update only latches the press in jump_; LocalFixedUpdate acts on it, movement first and
 * the jump second, so the jump test reads the speed parameter just written. The jump code and the
 * collision callbacks write the same capsule friction, so the latest of them decides it. The
 * animator's jump flag tells a latched press from a jump under way.
 */
#include "game/onfoot/MoveBehaviourMobile.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/OnFootTurning.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

using engine::Vec3;
namespace math = engine::math;

namespace {

// A vector that is almost vertical has no usable heading, so it becomes zero instead of being
// divided by a tiny length.
Vec3 FlatNormalized(Vec3 v) {
  v.y = 0;
  const float length = math::Magnitude(v);
  return length <= 1e-5f ? Vec3(0) : v / length;
}

}  // namespace

void MoveBehaviourMobile::Start() {
  jumpBool_ = engine::Animator::StringToHash("Jump");
  groundedBool_ = engine::Animator::StringToHash("Grounded");
  capsule_.reset(GetComponent<engine::CapsuleCollider>());
  BasicBehaviourMobile* m = manager();
  if (!m) return;
  if (auto* anim = m->GetAnim()) anim->SetBool(groundedBool_, true);
  m->SubscribeBehaviour(*this);
  m->RegisterDefaultBehaviour(GetBehaviourCode());
}

void MoveBehaviourMobile::Update() {
  BasicBehaviourMobile* m = manager();
  // jump_ stays set until landing, so presses during a jump are dropped rather than queued.
  if (!m || jump_) return;
  if (VirtualInput::GetButtonDown(world(), settings.jumpButton) && m->IsCurrentBehaviour(GetBehaviourCode()) &&
      !m->IsOverriding()) {
    jump_ = true;
  }
}

void MoveBehaviourMobile::LocalFixedUpdate() {
  BasicBehaviourMobile* m = manager();
  if (!m) return;
  MovementManagement(m->GetH(), m->GetV());
  JumpManagement();
}

void MoveBehaviourMobile::setFriction(float friction) {
  if (auto* capsule = capsule_.get()) {
    engine::PhysicMaterial& material = capsule->material();
    material.dynamicFriction = friction;
    material.staticFriction = friction;
  }
}

// Dereferences the manager unchecked: callers run below LocalFixedUpdate, which has already tested
// it.
void MoveBehaviourMobile::RemoveVerticalVelocity() {
  if (auto* body = manager()->GetRigidBody()) {
    Vec3 v = body->velocity();
    v.y = 0;
    body->setVelocity(v);
  }
}

Vec3 MoveBehaviourMobile::Rotating(float h, float v) {
  BasicBehaviourMobile& m = *manager();
  const Vec3 forward = m.playerCamera ? FlatNormalized(m.playerCamera->forward()) : Vec3(0, 0, 1);
  const Vec3 direction = TurnTowardInput(m, forward, h, v);
  // Repositioning runs unless one axis is pushed past 0.9, so a stick at (0.5, 0.5) still triggers
  // it.
  if (!(std::fabs(h) > 0.9f || std::fabs(v) > 0.9f)) m.Repositioning();
  return direction;
}

void MoveBehaviourMobile::MovementManagement(float h, float v) {
  BasicBehaviourMobile& m = *manager();
  engine::Rigidbody* body = m.GetRigidBody();
  engine::Animator* anim = m.GetAnim();
  if (m.IsGrounded()) {
    if (body) body->setUseGravity(true);
  } else if (anim && !anim->GetBool(jumpBool_) && body && body->velocity().y > 0) {
    // Rising off the ground without a jump, as over a bump, loses its upward speed; the jump flag
    // keeps real jumps out of this.
    RemoveVerticalVelocity();
  }
  Rotating(h, v);
  engine::Vec2 input{h, v};
  // Only longer inputs are cut: (1, 1) has length 1.41 and becomes 1, while (0.3, 0.4) keeps its
  // 0.5 and gives half of runSpeed.
  if (glm::length(input) > 1) input = glm::normalize(input);
  speed_ = glm::length(input) * settings.runSpeed;
  if (m.IsSprinting()) speed_ = settings.sprintSpeed;
  if (anim) anim->SetFloat(speedFloat_, speed_, settings.speedDampTime, world().time().deltaTime());
}

void MoveBehaviourMobile::JumpManagement() {
  BasicBehaviourMobile& m = *manager();
  engine::Rigidbody* body = m.GetRigidBody();
  engine::Animator* anim = m.GetAnim();
  if (!anim || !body) return;
  const Vec3 gravity = engine::Physics(world()).gravity();
  if (jump_ && !anim->GetBool(jumpBool_) && m.IsGrounded()) {
    m.LockTempBehaviour(GetBehaviourCode());
    anim->SetBool(jumpBool_, true);
    stepsSinceTakeOff_ = 0;
    // Reads the damped animator value, which can lag behind speed_. A standing jump skips the push
    // but still ends through the landing branch below.
    if (anim->GetFloat(speedFloat_) > settings.movingJumpSpeed) {
      setFriction(0);
      RemoveVerticalVelocity();
      // With gravity 9.81 and height 1.5 this is sqrt(29.43), about 5.4 m/s. Vertical speed was
      // cleared just before, so the take-off does not depend on earlier motion.
      const float takeOff = std::sqrt(2 * std::fabs(gravity.y) * settings.jumpHeight);
      body->AddForce(Vec3(0, takeOff, 0), engine::ForceMode::VelocityChange);
    }
  } else if (anim->GetBool(jumpBool_)) {
    ++stepsSinceTakeOff_;
    const bool grounded = m.IsGrounded();
    // No push while touching something, so the jump does not press the body against a wall.
    if (!grounded && !isColliding_ && m.GetTempLockStatus()) {
      body->AddForce(transform().forward() * settings.jumpIntertialForce * math::Magnitude(gravity) *
                         settings.sprintSpeed,
                     engine::ForceMode::Acceleration);
    }
    if (grounded && body->velocity().y <= 0 && stepsSinceTakeOff_ >= 1) {
      anim->SetBool(groundedBool_, true);
      setFriction(settings.groundFriction);
      jump_ = false;
      anim->SetBool(jumpBool_, false);
      m.UnlockTempBehaviour(GetBehaviourCode());
    }
  }
}

void MoveBehaviourMobile::OnCollisionStay(const engine::Collision& collision) {
  isColliding_ = true;
  BasicBehaviourMobile* m = manager();
  if (m && m->IsCurrentBehaviour(GetBehaviourCode()) && !collision.contacts.empty() &&
      collision.contacts.front().normal.y <= 0.1f) {
    // A first contact normal with y up to 0.1 is a nearly vertical surface; without friction the
    // capsule slides along it instead of sticking.
    setFriction(0);
  }
}

void MoveBehaviourMobile::OnCollisionExit(const engine::Collision& /*collision*/) {
  isColliding_ = false;
  setFriction(settings.groundFriction);
}

}  // namespace Ridcore
