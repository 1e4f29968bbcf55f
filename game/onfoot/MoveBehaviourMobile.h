#pragma once
// The default on-foot behaviour: walking, running, sprinting and jumping. It
// turns the body toward the camera-relative stick direction and sets the
// animator's "Speed" (stick length x runSpeed, or sprintSpeed while
// sprinting); the displacement itself comes from the animations' root
// motion. A jump takes the manager's lock; a moving one ("Speed" above 0.1)
// drops the capsule's friction and adds the take-off speed sqrt(2 g h)
// upwards, and while airborne pushes along the body's forward axis. It lands
// when grounded with no upward speed after at least one physics step since
// take-off, which also releases the lock: at rest the vertical speed is
// exactly 0, so a standing jump lands on the next step.

#include <string>

#include "engine/physics/CollisionListener.h"
#include "engine/math/Math.h"
#include "game/onfoot/GenericBehaviour.h"

namespace engine {
class CapsuleCollider;
}

namespace Ridcore {

struct MoveSettings {
  float runSpeed = 1;
  float sprintSpeed = 2;
  float speedDampTime = 0.1f;
  std::string jumpButton = "Jump";
  float jumpHeight = 1.5f;
  float jumpIntertialForce = 10;
  float movingJumpSpeed = 0.1f;  // "Speed" above this makes a moving jump
  float groundFriction = 0.6f;
};

class MoveBehaviourMobile : public GenericBehaviour, public engine::CollisionListener {
 public:
  explicit MoveBehaviourMobile(engine::GameObject& owner) : GenericBehaviour(owner) {}

  MoveSettings settings;

  bool jumpPending() const { return jump_; }
  float speed() const { return speed_; }

  void LocalFixedUpdate() override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void MovementManagement(float h, float v);
  void JumpManagement();
  void RemoveVerticalVelocity();
  engine::Vec3 Rotating(float h, float v);
  void setFriction(float friction);

  float speed_ = 0;
  int jumpBool_ = 0;
  int groundedBool_ = 0;
  bool jump_ = false;
  bool isColliding_ = false;
  int stepsSinceTakeOff_ = 0;
  engine::Handle<engine::CapsuleCollider> capsule_;
};

}  // namespace Ridcore
