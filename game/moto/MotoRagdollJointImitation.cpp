/*
 * Sets up one ragdoll copy and hands its parts over to joint followers. Start claims the World's
 * single slot, then finds the bike and its rider, since the later steps read the handles it fills.
 * PopulateArrays gathers the target bones and the joints, and AddJointFollowScript pairs them by
 * object name. The pose copy is a separate, later step that relies on the rider handle set in
 * Start.
 */
#include "game/moto/MotoRagdollJointImitation.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdollJointConfig.h"

namespace Ridcore {

using engine::GameObject;
using engine::Transform;

namespace {

constexpr int kPartSolverIterations = 4;
constexpr float kProjectionDistance = 5;
constexpr float kProjectionAngle = 5;

bool IsJointed(const Transform& t) { return t.gameObject().GetComponent<engine::ConfigurableJoint>() != nullptr; }

// Every transform under `root` (itself included) named `name`.
std::vector<Transform*> Named(Transform& root, const std::string& name) {
  // Names may repeat in a hierarchy, so all matches are returned; a caller that assigns from each
  // in turn ends with the last one.
  std::vector<Transform*> out;
  root.ForEachInHierarchy([&](Transform& t) {
    if (t.gameObject().name() == name) out.push_back(&t);
  });
  return out;
}

}  // namespace

MotoRagdollJointImitation* MotoRagdollJointImitation::existingInstance(engine::World& world) {
  return world.statics<InstanceSlot>().instance.get();
}

void MotoRagdollJointImitation::Start() {
  auto& slot = world().statics<InstanceSlot>();
  // One ragdoll on screen per peer, whichever bike it belongs to.
  if (MotoRagdollJointImitation* older = slot.instance.get(); older && older != this) {
    // The older ragdoll's whole object goes, not just this component, and it must be read from the
    // slot before the slot is overwritten below.
    world().Destroy(older->gameObject());
  }
  slot.instance.reset(this);

  ControladorDaMoto* bike = findFallenBike();
  // Without a bike or a rider the ragdoll keeps the slot but stays where it is, with no part
  // prepared and no follower added.
  if (!bike) return;
  controladorDaMoto.reset(bike);
  auto* rider = bike->GetComponentInChildren<MotoAnimController>(true);
  if (!rider) return;
  CharacterCopyPosition.reset(&rider->gameObject());
  const Transform& riderTransform = rider->transform();
  transform().SetPositionAndRotation(riderTransform.position(), riderTransform.rotation());
  // The order matters: PopulateArrays takes the launch velocity from controladorDaMoto, and
  // AddJointFollowScript walks the two lists it fills.
  PopulateArrays();
  AddJointFollowScript();
}

ControladorDaMoto* MotoRagdollJointImitation::findFallenBike() {
  if (ControladorDaMoto* bike = fallenBike.get()) return bike;
  ControladorDaMoto* found = nullptr;
  // The loop does not stop at a match, so among several bikes with the same owner id the last one
  // listed is taken.
  for (ControladorDaMoto* bike : world().FindObjectsOfType<ControladorDaMoto>(true)) {
    if (bike->OwnerClientId() == OwnerClientId) found = bike;
  }
  return found;
}

void MotoRagdollJointImitation::PopulateArrays() {
  allAnimTrans.clear();
  confJoints.clear();
  GameObject* skeleton = CharacterCopyAnimations.get();
  Transform* hips = skeleton ? skeleton->transform().Find(Tags::kHipsBoneName) : nullptr;
  animRoot.reset(hips);
  // With no target hips both lists stay empty, so the parts also miss their mass, velocity and
  // followers.
  if (!hips) return;
  hips->ForEachInHierarchy([&](Transform& t) {
    if (t.gameObject().CompareTag(limbTag)) allAnimTrans.emplace_back(&t);
  });

  ControladorDaMoto* bike = controladorDaMoto.get();
  engine::Rigidbody* bikeBody = bike ? bike->rb.get() : nullptr;
  // The bike's velocity is scaled once and shared by all parts, so the joints are not pulled apart
  // at the start. With a multiplier of 1.5, a bike at 10 m/s launches each part at 15 m/s; without
  // a bike body the launch is zero.
  const engine::Vec3 launch = bikeBody ? bikeBody->velocity() * launchVelocityMultiplier : engine::Vec3{0, 0, 0};
  transform().ForEachInHierarchy([&](Transform& t) {
    auto* joint = t.gameObject().GetComponent<engine::ConfigurableJoint>();
    if (!joint) return;
    confJoints.emplace_back(joint);
    engine::ConfigurableJointSettings& s = joint->settings();
    s.projectionMode = engine::JointProjectionMode::PositionAndRotation;
    s.projectionDistance = kProjectionDistance;
    s.projectionAngle = kProjectionAngle;
    s.enablePreprocessing = false;
    if (auto* body = t.gameObject().GetComponent<engine::Rigidbody>()) {
      body->setSolverIterations(kPartSolverIterations);
      body->setMass(static_cast<float>(bodyPartMass));
      body->setVelocity(launch);
      // Lifts the engine's cap on spin, so a limb can turn as fast as its drive and collisions
      // make it.
      body->setMaxAngularVelocity(engine::math::kInfinity);
    }
  });
}

void MotoRagdollJointImitation::AddJointFollowScript() {
  for (const auto& handle : confJoints) {
    engine::ConfigurableJoint* joint = handle.get();
    if (!joint) continue;
    // Every joint gets a follower, even one with no bone of its name; that one keeps zero torque
    // and no target.
    auto& follower = joint->gameObject().AddComponent<MotoRagdollJointConfig>();
    if (engine::Rigidbody* connected = joint->connectedBody()) {
      connected->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    }
    for (const auto& bone : allAnimTrans) {
      Transform* t = bone.get();
      // Names must match exactly. A later bone of the same name replaces an earlier target.
      if (!t || t->gameObject().name() != joint->gameObject().name()) continue;
      follower.torqueForce = Stiffness;
      follower.angularDamping = jointAngularDamping;
      follower.target.reset(t);
    }
  }
}

void MotoRagdollJointImitation::CopyInitialPositions() {
  if (copied_) return;
  // Set before any lookup, so a copy whose rider or skeleton is absent is not tried again on a
  // later call.
  copied_ = true;
  GameObject* rider = CharacterCopyPosition.get();
  GameObject* skeleton = CharacterCopyAnimations.get();
  std::vector<Transform*> parts;
  transform().ForEachInHierarchy([&](Transform& t) {
    // The hips are included by name because they may carry no joint, yet their rotation orients
    // the whole body.
    if (IsJointed(t) || t.gameObject().name() == Tags::kHipsBoneName) parts.push_back(&t);
  });
  if (rider) {
    for (Transform* part : parts) {
      for (Transform* bone : Named(rider->transform(), part->gameObject().name())) {
        part->setLocalRotation(bone->localRotation());
      }
    }
  }
  // This pass must come second, because it passes on the rotations just written to the parts. A
  // knee bent 40 degrees on the rider becomes 40 on the part and then 40 on the target bone. Only
  // local rotations are copied, so bone lengths stay as they are.
  if (skeleton) {
    for (Transform* part : parts) {
      if (!IsJointed(*part)) continue;
      for (Transform* bone : Named(skeleton->transform(), part->gameObject().name())) {
        bone->setLocalRotation(part->localRotation());
      }
    }
  }
}

void MotoRagdollJointImitation::DisableAllRagdolls() {
  // The search covers the whole World, so ragdolls of other bikes go too, and this one as well if
  // it carries the tag.
  const std::vector<GameObject*> ragdolls = world().FindGameObjectsWithTag(Tags::kRagdoll);
  world().log().info("Tentando destruir " + std::to_string(ragdolls.size()) + " ragdolls");
  for (GameObject* ragdoll : ragdolls) {
    world().log().info("Ragdoll destruído: " + ragdoll->name());
    world().Destroy(*ragdoll);
  }
}

// Only removes ragdolls; the bike and its rider are not touched here.
void MotoRagdollJointImitation::RespawnPlayer() { DisableAllRagdolls(); }

}  // namespace Ridcore
