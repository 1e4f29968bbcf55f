#pragma once
// The bike's suspension, on its root: sets up the front (fork travel along
// the front body joint's y) and rear (swing arm turning about the rear
// joint's angular x) suspension joints from its settings, turns the fork mesh
// with the handlebar (and sits it on the front physics wheel's axle) and
// squeezes the rear spring mesh by the arm's pitch.
//
// The owner publishes the front travel (a distance, never negative) and the
// rear arm angle (unsigned degrees) at every network tick; the other peers
// pose their copy's front body along `fSuspensionDirection` and swing its arm
// about x from those values, each held to its range (a copy's parts are
// kinematic, posed rather than simulated; so are the owner's, with the
// wheels on them, while the frame's own body is kinematic, held still by
// code; they are held under a reason of their own, HoldStill::kFrame). The
// tick is subscribed to only while a network manager is listening (none in
// the bike test scene or in tests without a network); it is taken up when
// one starts.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace engine {
class GameObject;
class Rigidbody;
}

namespace Ridcore {

class ControladorDaMoto;

class SuspencaoMoto : public engine::NetworkBehaviour {
 public:
  explicit SuspencaoMoto(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // Ranges the received values are held to.
  static constexpr float kMaxTravel = 0.25f;
  static constexpr float kMaxArmAngle = 45;
  // Front joint's limit on y and its soft limit spring.
  static constexpr float kFrontLimit = 0.01f;
  static constexpr float kFrontLimitSpring = 10000;
  static constexpr float kFrontLimitDamper = 500;
  // Arm pitch over which the spring mesh squeezes (by at most 1 in local y).
  static constexpr float kSpringRange = 20;

  // ---- Settings and state, in declaration order ----
  engine::Subscription t;
  // Joints free to move; when false both are locked.
  bool enable = false;
  engine::Handle<engine::GameObject> fSuspension;
  engine::Handle<engine::GameObject> rSuspension;
  float frontSpring = 0;
  float frontDamper = 0;
  float rearSpring = 0;
  float rearDamper = 0;
  engine::Handle<engine::GameObject> frontSuspensionMesh;
  engine::Handle<engine::GameObject> spring;
  engine::Handle<ControladorDaMoto> controladorDaMoto;
  engine::Vec3 fSuspensionDirection{0, 1, 0};
  engine::Quat rSuspensionAngleInitialRot{1, 0, 0, 0};
  // Front travel, m, and rear arm angle, degrees (replicated, owner writes).
  engine::NetworkVariable<float> fSuspensionElevation{*this, "fSuspensionElevation", 0.0f};
  engine::NetworkVariable<float> rSuspensionAngle{*this, "rSuspensionAngle", 0.0f};
  engine::Vec3 fSuspensionInitialPos{0, 0, 0};
  engine::Vec3 initialSpringScale{0, 0, 0};

  // Owner, each network tick: publishes the travel and the arm angle.
  void tick();
  // The angle in degrees between two rotations, 0 when nearly equal.
  static float AngleBetween(const engine::Quat& a, const engine::Quat& b);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void setUpJoints();
  void holdPartsWithFrame();
  void subscribeWhenListening();
  void bendMeshes();
  void poseCopy();

  // The bodies of the parts and of the wheels on them.
  std::vector<engine::Handle<engine::Rigidbody>> held_;
  // They are kinematic this step (a copy, or a held frame).
  bool partsHeld_ = false;
};

}  // namespace Ridcore
