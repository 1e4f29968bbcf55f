/*
 * Chooses which movement behaviour runs in each physics step and late update, and keeps the input,
 * sprint and ground state around it. Behaviours subscribe to become candidates, and the one whose
 * code is current runs unless others override it; a temporary lock gives the current one its turn
 * back. FixedUpdate and LateUpdate both go through dispatch, and when nothing ran the manager
 * handles gravity and facing itself.
 */
#include "game/onfoot/BasicBehaviourMobile.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/onfoot/GenericBehaviour.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

using engine::Vec3;
namespace math = engine::math;

void BasicBehaviourMobile::Awake() {
  anim_.reset(GetComponent<engine::Animator>());
  rBody_.reset(GetComponent<engine::Rigidbody>());
  collider_.reset(GetComponent<engine::Collider>());
  hFloat_ = engine::Animator::StringToHash("H");
  vFloat_ = engine::Animator::StringToHash("V");
  groundedBool_ = engine::Animator::StringToHash("Grounded");
}

void BasicBehaviourMobile::Start() {
  // Parts added after the manager are found here.
  if (!anim_) anim_.reset(GetComponent<engine::Animator>());
  if (!rBody_) rBody_.reset(GetComponent<engine::Rigidbody>());
  takeExtents();
  if (auto* animator = anim_.get()) {
    // A handle rather than `this`, so a callback that outlives the manager finds null and does
    // nothing.
    engine::Handle<BasicBehaviourMobile> self(this);
    animator->applyRootMotion = [self](Vec3 velocity) {
      if (auto* manager = self.get()) manager->applyRootMotion(velocity);
    };
  }
}

// Takes only the horizontal part from the animation, so falling goes on: a body at (0, -3, 0)
// given (1, 5, 2) moves at (1, -3, 2), or (1, 0, 2) with its gravity off.
void BasicBehaviourMobile::applyRootMotion(const Vec3& velocity) {
  engine::Rigidbody* body = rBody_.get();
  if (!body || body->isKinematic()) return;
  Vec3 v = body->velocity();
  v.x = velocity.x;
  v.z = velocity.z;
  if (!body->useGravity()) v.y = 0;
  body->setVelocity(v);
}

void BasicBehaviourMobile::takeExtents() {
  // Not at Awake: a collider added after the manager has no bounds until it
  // is simulated, and a shape changed since has them from the next step.
  if (!collider_) collider_.reset(GetComponent<engine::Collider>());
  if (auto* collider = collider_.get()) colExtents_ = collider->bounds().extents;
}

ThirdPersonOrbitCamBasicMobile* BasicBehaviourMobile::GetCamScript() const {
  return playerCamera ? playerCamera->gameObject().GetComponent<ThirdPersonOrbitCamBasicMobile>() : nullptr;
}

void BasicBehaviourMobile::Update() {
  engine::World& w = world();
  h_ = VirtualInput::GetAxis(w, "Horizontal");
  v_ = VirtualInput::GetAxis(w, "Vertical");
  const float dt = w.time().deltaTime();
  if (auto* animator = anim_.get()) {
    // Damping applies to the animator's values; h_ and v_ keep the input as read.
    animator->SetFloat(hFloat_, h_, settings.axisDampTime, dt);
    animator->SetFloat(vFloat_, v_, settings.axisDampTime, dt);
  }
  sprint_ = VirtualInput::GetButton(w, settings.sprintButton);
  ThirdPersonOrbitCamBasicMobile* camera = GetCamScript();
  if (IsSprinting()) {
    // Remembers that the view was widened, so the default is written once when sprinting ends and
    // not every frame.
    changedFOV_ = true;
    if (camera) camera->targetFOV = settings.sprintFOV;
  } else if (changedFOV_) {
    if (camera) camera->targetFOV = camera->defaultFOV();
    changedFOV_ = false;
  }
}

// Returns true only when the current behaviour ran; false can also mean that overriding ones ran
// instead.
template <class F>
bool BasicBehaviourMobile::dispatch(F&& call) {
  // An override destroyed without revoking is dropped here, which hands control back to the
  // current behaviour.
  std::erase_if(overridingBehaviours_, [](const auto& b) { return !b.alive(); });
  bool ran = false;
  if (behaviourLocked_ > 0 || overridingBehaviours_.empty()) {
    // Loops over a copy, because a call may subscribe, override or revoke and so change the list.
    for (const auto& handle : std::vector(behaviours_)) {
      GenericBehaviour* b = handle.get();
      if (b && b->isActiveAndEnabled() && b->GetBehaviourCode() == currentBehaviour_) {
        call(*b);
        ran = true;
      }
    }
  } else {
    for (const auto& handle : std::vector(overridingBehaviours_)) {
      if (GenericBehaviour* b = handle.get()) call(*b);
    }
  }
  return ran;
}

void BasicBehaviourMobile::FixedUpdate() {
  const bool ran = dispatch([](GenericBehaviour& b) { b.LocalFixedUpdate(); });
  // dispatch also reports false for overrides, hence the second test: gravity and facing must not
  // be forced on them.
  if (!ran && !IsOverriding()) {
    if (auto* body = rBody_.get()) body->setUseGravity(true);
    Repositioning();
  }
  if (auto* animator = anim_.get()) animator->SetBool(groundedBool_, IsGrounded());
}

void BasicBehaviourMobile::LateUpdate() {
  dispatch([](GenericBehaviour& b) { b.LocalLateUpdate(); });
}

void BasicBehaviourMobile::SubscribeBehaviour(GenericBehaviour& behaviour) {
  behaviours_.emplace_back(behaviour);
}

void BasicBehaviourMobile::RegisterBehaviour(int32_t code) {
  // The first code registered away from the default wins; later ones are ignored until it
  // unregisters.
  if (currentBehaviour_ == defaultBehaviour_) currentBehaviour_ = code;
}

void BasicBehaviourMobile::UnregisterBehaviour(int32_t code) {
  if (currentBehaviour_ == code) currentBehaviour_ = defaultBehaviour_;
}

bool BasicBehaviourMobile::OverrideWithBehaviour(GenericBehaviour& behaviour) {
  if (IsOverriding(&behaviour)) return false;
  // The current behaviour is told only when the first override arrives; further ones join without
  // another OnOverride.
  if (!IsOverriding()) {
    for (const auto& handle : behaviours_) {
      GenericBehaviour* b = handle.get();
      if (b && b->isActiveAndEnabled() && b->GetBehaviourCode() == currentBehaviour_) {
        b->OnOverride();
        break;
      }
    }
  }
  overridingBehaviours_.emplace_back(behaviour);
  return true;
}

bool BasicBehaviourMobile::RevokeOverridingBehaviour(GenericBehaviour& behaviour) {
  auto it = std::find_if(overridingBehaviours_.begin(), overridingBehaviours_.end(),
                         [&](const auto& b) { return b.get() == &behaviour; });
  if (it == overridingBehaviours_.end()) return false;
  // One erase is enough, since OverrideWithBehaviour refuses duplicates. Once the list is empty,
  // dispatch returns to the current behaviour by itself.
  overridingBehaviours_.erase(it);
  return true;
}

bool BasicBehaviourMobile::IsOverriding(const GenericBehaviour* behaviour) const {
  if (!behaviour) {
    // Destroyed entries stay listed until the next dispatch, so only live ones count.
    return std::any_of(overridingBehaviours_.begin(), overridingBehaviours_.end(),
                       [](const auto& b) { return b.alive(); });
  }
  return std::any_of(overridingBehaviours_.begin(), overridingBehaviours_.end(),
                     [&](const auto& b) { return b.get() == behaviour; });
}

void BasicBehaviourMobile::LockTempBehaviour(int32_t code) {
  // The first lock holds: after locking with 5, a lock or unlock with 7 changes nothing, and only
  // unlocking 5 frees it.
  if (behaviourLocked_ == 0) behaviourLocked_ = code;
}

void BasicBehaviourMobile::UnlockTempBehaviour(int32_t code) {
  if (behaviourLocked_ == code) behaviourLocked_ = 0;
}

bool BasicBehaviourMobile::IsSprinting() const { return sprint_ && IsMoving() && CanSprint(); }

bool BasicBehaviourMobile::CanSprint() const {
  auto allow = [](const auto& list) {
    // Every live subscriber has a veto, even one that is not current.
    return std::all_of(list.begin(), list.end(), [](const auto& b) { return !b.alive() || b->AllowSprint(); });
  };
  return allow(behaviours_) && allow(overridingBehaviours_);
}

void BasicBehaviourMobile::Repositioning() {
  if (math::SqrMagnitude(lastDirection_) < 1e-10f) return;
  lastDirection_.y = 0;
  engine::Rigidbody* body = rBody_.get();
  // Tested again because flattening can leave nothing of a vertical direction, and LookRotation
  // needs one to face.
  if (!body || math::SqrMagnitude(lastDirection_) < 1e-10f) return;
  const engine::Quat target = math::LookRotation(lastDirection_, math::kUp);
  body->setRotation(math::Slerp(body->rotation(), target, settings.turnSmoothing));
}

bool BasicBehaviourMobile::IsGrounded() {
  // Extents may still be empty before the collider is simulated; until they are known the
  // character counts as not grounded.
  if (colExtents_.x <= 0) takeExtents();
  const float r = colExtents_.x;
  if (r <= 0) return false;
  engine::RaycastHit hit;
  // Triggers are not ground.
  return engine::Physics(world()).SphereCast(transform().position() + Vec3(0, 2 * r, 0), r, -math::kUp, hit,
                                             r + settings.groundProbeExtra, engine::kDefaultRaycastLayers,
                                             engine::QueryTriggerInteraction::Ignore);
}

}  // namespace Ridcore
