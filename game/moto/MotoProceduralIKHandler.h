#pragma once
// The rider's procedural pose on the bike, on the rider object (a child of
// the bike's root, beside MotoAnimController). Every frame it weights the
// rig's chest, hip and head constraints and moves the chest and hip targets
// and the rider object, so the rider leans into turns, bends forward on a
// wheelie and follows the bike's pitch.
//
// The owning peer poses from its own state and publishes the pose inputs in
// seven replicated values (the bike controller writes the first three); every
// other peer rebuilds the pose from those values, each clamped to its range
// on reading. The owner's and the other peers' poses differ on purpose in
// five factors (chest shift, chest aim roll, chest pitch, chest yaw sense and
// hip shift). The tricks switch the component off while they hold the rider.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace engine {
class GameObject;
class RigConstraint;
}  // namespace engine

namespace Ridcore {

class ControladorDaMoto;
class MotoAnimController;

class MotoProceduralIKHandler : public engine::NetworkBehaviour {
 public:
  explicit MotoProceduralIKHandler(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // Ranges the replicated inputs are held to when read.
  static constexpr float kMaxLeanAngle = 90;
  static constexpr float kMaxWheelieFactor = 1;

  // ---- Found at start ----
  engine::Handle<ControladorDaMoto> controladorDaMoto;
  engine::Handle<MotoAnimController> motoAnimController;
  engine::Handle<engine::GameObject> hipIKTarget;
  engine::Handle<engine::GameObject> chestIKTarget;

  // ---- Template ----
  // Lower and upper bound of the chest and head constraint weights.
  engine::Vec2 chestIKRange{0, 1};
  engine::Vec2 headIKRange{0, 1};

  // ---- Found and recorded at start ----
  engine::Handle<engine::RigConstraint> chestRange;
  engine::Handle<engine::RigConstraint> hipRange;
  engine::Handle<engine::RigConstraint> headRange;
  engine::Vec3 hipOffset{0, 0, 0};
  engine::Vec3 chestOffset{0, 0, 0};
  float initialChestRotationX = 0;
  float initialHipRotationX = 0;

  // ---- Replicated (owner writes; the bike controller writes the first three) ----
  // Forward lean of the rider's body, degrees.
  engine::NetworkVariable<float> leanFowardAngle{*this, "leanFowardAngle", 0.0f};
  // Sideways lean of the rider's body, degrees (positive leans left).
  engine::NetworkVariable<float> leanSidewaysAngle{*this, "leanSidewaysAngle", 0.0f};
  // The bike rides on its rear wheel.
  engine::NetworkVariable<bool> isOnWheelie{*this, "isOnWheelie", false};
  // Direction the chest shifts by 0.05 m; never changed.
  engine::Vec3 impactDirection{0, 0, 1};
  engine::NetworkVariable<engine::Vec3> impactDirectionNV{*this, "impactDirectionNV", engine::Vec3{0, 0, 1}};
  // The bike's pitch, degrees in (-180, 180] (+ nose down).
  float turnAngleX = 0;
  // Blend of the chest and hip rotations back toward their current ones;
  // never changed, so the computed rotations apply fully.
  float stuntModeBody = 0;
  // Chest height offset; never changed.
  float wheelieFactor = 0;
  engine::NetworkVariable<float> turnAngleXNV{*this, "turnAngleXNV", 0.0f};
  engine::NetworkVariable<float> stuntModeBodyNV{*this, "stuntModeBodyNV", 0.0f};
  engine::NetworkVariable<float> wheelieFactorNV{*this, "wheelieFactorNV", 0.0f};

  // ---- Template ----
  // The rider's backward shift: x on a wheelie, y otherwise (local z -> -value).
  engine::Vec2 MaxMin{0, 0};
  // Base local rotation of the rider object, Euler degrees; its x also tilts
  // the chest aim off a wheelie.
  engine::Vec3 rotationOffset{0, 0, 0};

 protected:
  void Start() override;
  void Update() override;

 private:
  // The pose inputs of this frame, from the owner's state or the replicated values.
  struct Inputs {
    float leanForward = 0;
    float leanSideways = 0;
    bool onWheelie = false;
    engine::Vec3 impact{0, 0, 1};
    float pitch = 0;
    float stuntBlend = 0;
    float chestHeight = 0;
  };
  // The factors in which the owner's pose differs from the other peers'.
  struct Factors {
    float chestShift;
    float chestAimRoll;
    float chestPitch;
    float chestYawSense;
    float hipShift;
  };
  static constexpr Factors kOwnerFactors{-0.25f, 0.5f, 0.5f, -1.0f, -0.25f};
  static constexpr Factors kPeerFactors{-0.35f, 1.0f, 1.0f, 1.0f, 0.01f};

  void weightConstraints();
  Inputs publishOwnerInputs();
  Inputs receivedInputs() const;
  void pose(const Inputs& in, const Factors& f, float dt);
};

}  // namespace Ridcore
