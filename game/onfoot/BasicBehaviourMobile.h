#pragma once
// The on-foot character's behaviour manager. It keeps the stick's h/v (from
// VirtualInput "Horizontal"/"Vertical") and the animator's damped "H"/"V",
// runs the current behaviour (or every overriding one) each physics step and
// late in each frame, turns gravity on and the body toward its last
// direction while nothing runs, drives the orbit camera's sprint field of
// view, and offers the grounded test every behaviour uses.
//
// Dispatch: with the lock held (codes are positive) or no override, every
// active subscribed behaviour whose code is current runs; otherwise every
// overriding behaviour runs. The override list holds weak references and
// skips behaviours that died.
//
// It also installs the animator's root-motion hook: the animation's
// horizontal velocity replaces the body's horizontal velocity before each
// physics step (the vertical one is kept; with gravity off, while flying,
// it is zeroed as well, so the fly push alone carries the body). Forces the
// behaviours add in the same step (the jump's take-off and air push, the
// fly push) are applied by the physics step after that, so each acts once.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace Ridcore {

class GenericBehaviour;
class ThirdPersonOrbitCamBasicMobile;

struct BehaviourManagerSettings {
  float turnSmoothing = 0.06f;  // slerp factor per physics step
  float sprintFOV = 100;
  std::string sprintButton = "Sprint";
  float axisDampTime = 0.1f;
  float groundProbeExtra = 0.2f;  // the ground cast runs r + this below its start
};

class BasicBehaviourMobile : public engine::Behaviour {
 public:
  explicit BasicBehaviourMobile(engine::GameObject& owner) : Behaviour(owner) {}

  engine::Handle<engine::Transform> playerCamera;
  BehaviourManagerSettings settings;

  float GetH() const { return h_; }
  float GetV() const { return v_; }
  ThirdPersonOrbitCamBasicMobile* GetCamScript() const;
  engine::Rigidbody* GetRigidBody() const { return rBody_.get(); }
  engine::Animator* GetAnim() const { return anim_.get(); }
  int32_t GetDefaultBehaviour() const { return defaultBehaviour_; }
  int32_t currentBehaviour() const { return currentBehaviour_; }
  int32_t lockHolder() const { return behaviourLocked_; }
  engine::Vec3 colExtents() const { return colExtents_; }

  void SubscribeBehaviour(GenericBehaviour& behaviour);
  void RegisterDefaultBehaviour(int32_t code) { currentBehaviour_ = defaultBehaviour_ = code; }
  void RegisterBehaviour(int32_t code);
  void UnregisterBehaviour(int32_t code);
  bool IsCurrentBehaviour(int32_t code) const { return code == currentBehaviour_; }

  // False when already overriding; otherwise tells the current behaviour
  // (when the list was empty) and appends it.
  bool OverrideWithBehaviour(GenericBehaviour& behaviour);
  bool RevokeOverridingBehaviour(GenericBehaviour& behaviour);
  // Any live override when `behaviour` is null; otherwise whether it overrides.
  bool IsOverriding(const GenericBehaviour* behaviour = nullptr) const;

  // Whether someone other than `code` holds the lock.
  bool GetTempLockStatus(int32_t code = 0) const { return behaviourLocked_ != 0 && behaviourLocked_ != code; }
  void LockTempBehaviour(int32_t code);
  void UnlockTempBehaviour(int32_t code);

  virtual bool IsSprinting() const;
  bool CanSprint() const;
  bool IsHorizontalMoving() const { return h_ != 0; }
  bool IsMoving() const { return h_ != 0 || v_ != 0; }
  engine::Vec3 GetLastDirection() const { return lastDirection_; }
  void SetLastDirection(const engine::Vec3& direction) { lastDirection_ = direction; }
  void Repositioning();
  bool IsGrounded();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  // Runs the current (or overriding) behaviours; true when a current one ran.
  template <class F>
  bool dispatch(F&& call);
  void applyRootMotion(const engine::Vec3& velocity);
  // The collider's half-extents, once it has bounds.
  void takeExtents();

  float h_ = 0;
  float v_ = 0;
  int32_t currentBehaviour_ = 0;
  int32_t defaultBehaviour_ = 0;
  int32_t behaviourLocked_ = 0;
  engine::Vec3 lastDirection_{0, 0, 0};
  engine::Handle<engine::Animator> anim_;
  engine::Handle<engine::Rigidbody> rBody_;
  engine::Handle<engine::Collider> collider_;
  bool sprint_ = false;
  bool changedFOV_ = false;
  int hFloat_ = 0;
  int vFloat_ = 0;
  int groundedBool_ = 0;
  std::vector<engine::Handle<GenericBehaviour>> behaviours_;
  std::vector<engine::Handle<GenericBehaviour>> overridingBehaviours_;
  engine::Vec3 colExtents_{0, 0, 0};
};

}  // namespace Ridcore
