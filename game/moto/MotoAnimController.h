#pragma once
// The rider on the bike, on the rider object under every bike's root on
// every peer. It feeds the rider's animator with the bike's speed ("Speed")
// and air state ("isAirborne"), hides the body and helmet while the rider is
// down, fades the IK rig when the rider gets on or off a standing bike (the
// Return key, this peer's own bike), fades the left-foot constraints between
// the peg and the ground as the idle, start-off and reverse clips follow each
// other, publishes a coarse speed cue for the other peers, and puts a fallen
// rider back on the bike (`Respawn`, the R key).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace engine {
class CapsuleCollider;
}

namespace Ridcore {

class ControladorDaMoto;
class MotoRagdoll;

class MotoAnimController : public engine::NetworkBehaviour {
 public:
  explicit MotoAnimController(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // Animator vocabulary.
  static constexpr const char* kSpeed = "Speed";
  static constexpr const char* kIsAirborne = "isAirborne";
  static constexpr const char* kOnBikeState = "OnBike";
  static constexpr const char* kOffBikeState = "OffBike";
  static constexpr const char* kIdleClip = "MotoIdle";
  static constexpr const char* kIdleToStartClip = "MotoIdleToStart";
  static constexpr const char* kReverseClip = "MotoReverse";

  // ---- Template settings and state, in declaration order ----
  engine::Handle<ControladorDaMoto> controladorDaMoto;
  engine::Handle<engine::Animator> anim;
  // The animator's clip on layer 0 this frame and at the previous check.
  std::string clipInfoCurrent;
  std::string clipInfoLast;
  // Owner: the bike's signed forward speed in its own frame, m/s.
  float speed = 0;
  bool isAirborne = false;
  // An IK target whose parent carries the rider's rig.
  engine::Handle<engine::GameObject> hipIK;
  // Carry the chest's and the head's constraints (read by the procedural pose).
  engine::Handle<engine::GameObject> chestIK;
  engine::Handle<engine::GameObject> headIK;
  // Carry the left foot's two-bone constraints: on the peg, and on the ground.
  engine::Handle<engine::GameObject> leftFootIK;
  engine::Handle<engine::GameObject> leftFootIdleIK;
  engine::Handle<MotoRagdoll> motoRagdoll;
  engine::Handle<engine::Rig> rig;
  // The rider's visible body (not the IK targets); the optional helmet and
  // the optional standing character shown beside the bike off it.
  engine::Handle<engine::GameObject> characterGeometry;
  engine::Handle<engine::GameObject> helmet;
  engine::Handle<engine::GameObject> externalCharacter;
  // Seconds left before the next mount or dismount is accepted.
  float waitTime = 0;
  // Stops every weight fade at its next step.
  bool deactivate = false;
  // The owner's speed is above 3 m/s (replicated, owner writes).
  engine::NetworkVariable<bool> isSpeedHigh{*this, "isSpeedHigh", false};

  // Puts the fallen rider back on the bike: body and helmet shown, capsule
  // on, `dislodged` cleared (every peer then removes the ragdoll). The bike
  // stays where it lies. Only the owner may call it.
  void Respawn();

 protected:
  void Start() override;
  void Update() override;

 private:
  float forwardSpeed() const;
  void mountKey();
  void showRider(bool shown);
  void setCapsule(bool enabled);
  void followFootClips();
  void placeExternalCharacter();
  engine::Routine AdjustRigWeight(float target);
  engine::Routine LeftFootIK(float target);
  engine::Routine LeftFootIdleIK(float target);
  void setConstraintWeight(engine::GameObject* carrier, float weight);
  float constraintWeight(engine::GameObject* carrier) const;
};

}  // namespace Ridcore
