#pragma once
// A trick: re-poses the rider by moving its members between their rest pose
// and the trick pose by `progress` (0 to 1), weights the members' rig
// constraints by it, may set a member down on the ground (opening its hand)
// and may hold the handlebar. One per child object of the bike's root; only
// the active one (ManobrasController) is switched on.
//
// The owner computes progress from the wheelie angle, the speed or plain time
// and publishes it; every peer poses from the replicated value, clamped to
// [0, 1]. Leaving the wheelie during a wheelie or speed trick returns the
// rider to rest and publishes progress 0, so every peer rests too. A value
// configuration whose end equals its start is refused when the trick wakes
// (logged); such a trick never poses. Rest poses are recorded when the trick
// wakes, before the procedural pose has moved anything.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"
#include "game/moto/ManobraConfig.h"

namespace engine {
class Rigidbody;
}

namespace Ridcore {

class ControladorDaMoto;
class MotoProceduralIKHandler;
class MotoRagdoll;

class Manobra : public engine::NetworkBehaviour {
 public:
  explicit Manobra(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // ---- Scene settings and state, in declaration order ----
  std::vector<MemberConfig> members;
  ValueConfig valueAttached;
  // The trick's blend, 0 to 1 (replicated, owner writes).
  engine::NetworkVariable<float> progress{*this, "progress", 0.0f};
  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<MotoRagdoll> mr;
  engine::Handle<ControladorDaMoto> mt;
  engine::Handle<MotoProceduralIKHandler> mpik;
  // The trick holds the handlebar, turned by HandleRotation x progress degrees.
  bool DeactivateHandles = false;
  float HandleRotation = 0;
  // The trick pose has been applied since the last reset.
  bool AlreadyMoved = false;

  // Every member back under its parent at its rest pose; the procedural pose on.
  void ResetMember();
  // Every member's hand closed.
  void ResetHands();
  // The quantity that drives progress: speed m/s, wheelie angle degrees, or 0.
  float GetValue() const;
  // The trick update (every frame while switched on).
  void MoveTowards();
  // Progress as posed: the replicated value held to [0, 1].
  float posedProgress() const;
  // False when the value configuration was refused.
  bool valid() const { return valid_; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void moveMember();
  void weightAndGround(float p);
  bool valid_ = true;
};

}  // namespace Ridcore
