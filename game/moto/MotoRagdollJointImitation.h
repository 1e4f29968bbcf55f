#pragma once
// On the ragdoll template's root. When a ragdoll copy starts it becomes the
// one ragdoll this peer shows (an older one is destroyed), moves to the
// fallen bike's rider, gives every jointed body part its mass, the bike's
// velocity and a MotoRagdollJointConfig that drives the part toward the bone
// of the same name in the target skeleton (`CharacterCopyAnimations`, bones
// tagged `limbTag`). In the copy's first late frame the ragdoll and the
// target skeleton take the rider's pose, so the fall begins from it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/ConfigurableJoint.h"

namespace Ridcore {

class ControladorDaMoto;

class MotoRagdollJointImitation : public engine::Behaviour {
 public:
  explicit MotoRagdollJointImitation(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Tag of the target skeleton's bones that the parts follow.
  std::string limbTag = "TrackedLimb";
  // The fallen bike's rider object, whose pose is copied.
  engine::Handle<engine::GameObject> CharacterCopyPosition;
  // The target skeleton inside the template.
  engine::Handle<engine::GameObject> CharacterCopyAnimations;
  engine::Handle<ControladorDaMoto> controladorDaMoto;
  // The target skeleton's hips.
  engine::Handle<engine::Transform> animRoot;
  int bodyPartMass = 1;
  float jointAngularDamping = 100;
  float Stiffness = 1000;
  float launchVelocityMultiplier = 1;
  // Followed bones (hierarchy order) and the ragdoll's joints (hierarchy order).
  std::vector<engine::Handle<engine::Transform>> allAnimTrans;
  std::vector<engine::Handle<engine::ConfigurableJoint>> confJoints;
  // Owner of the fallen bike, written right after the copy is made.
  uint64_t OwnerClientId = 0;
  // The fallen bike itself when the maker knows it (a scene of bikes that
  // were never spawned shares one owner id); else found by OwnerClientId.
  engine::Handle<ControladorDaMoto> fallenBike;

  // The ragdoll that started last on this World.
  static MotoRagdollJointImitation* existingInstance(engine::World& world);

  // Gives the ragdoll the rider's pose and the target skeleton the ragdoll's.
  // Runs once per copy; later calls do nothing.
  void CopyInitialPositions();
  // Destroy every object tagged "Ragdoll" (for controls bound in scenes).
  void DisableAllRagdolls();
  void RespawnPlayer();

 protected:
  void Start() override;

 private:
  struct InstanceSlot {
    engine::Handle<MotoRagdollJointImitation> instance;
  };
  ControladorDaMoto* findFallenBike();
  void PopulateArrays();
  void AddJointFollowScript();

  bool copied_ = false;
};

}  // namespace Ridcore
