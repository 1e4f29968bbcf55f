#pragma once
// Crash detection and the fallen rider, on the root of every bike on every
// peer.
//
// The peer that simulates the bike tests it every frame (a jump of speed
// between two frames, a pitch past `AngleLimit`, a body rotation rate past
// `angularThreshold`) and publishes a crash in the replicated `dislodged`.
// Every peer polls `dislodged` and switches its own copy of the bike: while
// fallen the controller is off, the wheels' colliders give way to
// `inactiveColliders`, the centre of mass moves to the body box, and a local
// ragdoll copy of the rider lies where the rider was; on the owner the chase
// camera follows the ragdoll. Clearing `dislodged` (the respawn button, the
// get-up key) reverses all of it and suspends the tests for 5 s.
//
// It also computes `wheelieAngle`, the bike's pitch magnitude, on every peer.

#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class GameObject;
}

class TrocarCamera;

namespace Ridcore {

class ControladorDaMoto;

class MotoRagdoll : public engine::NetworkBehaviour {
 public:
  explicit MotoRagdoll(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}
  ~MotoRagdoll() override;

  // ---- Template settings and state, in declaration order ----
  // The rider sits on the bike (the mount key toggles it; this peer only).
  bool onBike = true;
  // The rider has fallen (replicated, owner writes).
  engine::NetworkVariable<bool> dislodged{*this, "dislodged", false};
  // Largest change of speed between two frames (m/s) that is not a crash.
  float impactThreshold = 6;
  // Largest body rotation rate (degrees per second) that is not a crash.
  float angularThreshold = 400;
  // Template of the ragdoll copy.
  std::string ragdollPrefab;
  // This peer's ragdoll copy of the rider while fallen.
  engine::Handle<engine::GameObject> instantiatedRagdoll;
  // Optional: colliders that carry the fallen bike instead of the wheels.
  engine::Handle<engine::GameObject> inactiveColliders;
  // Largest pitch (degrees) that is not a crash.
  float AngleLimit = 87;
  // The bike's pitch magnitude, 0..90 degrees, every frame on every peer.
  float wheelieAngle = 0;

  // Seconds left during which the crash tests are suspended.
  float safeTime() const { return safeTime_; }
  // Forget the motion the tests compare against: a code move of the bike
  // (teleport, respawn, parking, freeze) is not a crash. The next tested
  // frame only records.
  void ForgetMotion();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void switchFallState();
  void fall();
  void recover();
  void measurePitch();
  void testForCrash(float dt);
  void crash();
  void setWheelCollidersEnabled(bool enabled);
  void setCentreOfMass(bool fallen);
  void retargetCamera(bool fallen);
  TrocarCamera* cameraPair();
  engine::Routine ControladorDaMotoToggle(bool on);

  engine::Handle<ControladorDaMoto> controladorDaMoto_;
  engine::Handle<engine::Rigidbody> rb_;
  bool prevDislodged_ = false;
  float lastSpeed_ = 0;
  std::optional<engine::Quat> lastV_;
  float safeTime_ = 0;
  bool forget_ = false;
};

}  // namespace Ridcore
