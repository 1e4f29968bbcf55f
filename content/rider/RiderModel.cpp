/*
 * Assembles the rider on a bike: a seated, dressed skeleton, an animator that plays the riding
 * clips, and a rig of constraints that adjusts the pose on top of them. MotoAnimController
 * receives the rig's movable objects and is the link through which the riding code shifts hips,
 * chest, head and left foot. The order matters: the rig reads positions from the posed skeleton
 * and fills in a controller that must already exist. The bike itself gets the crash component and
 * the camera canvas.
 */
#include "content/rider/RiderModel.h"

#include "content/garage/OutfitWear.h"
#include "content/rider/CameraCanvas.h"
#include "content/rider/RagdollTemplate.h"
#include "content/rider/RiderAnimation.h"
#include "content/rider/RiderBody.h"
#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore::RiderModel {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The rider object sits on the seat, in the bike root's frame.
const Vec3 kSeat{0, 0.72f, 1.1f};
// Grip points on the handlebar, in its frame.
constexpr float kGripHalfWidth = 0.3f;
// The left boot's places in the rider's frame: the peg, and the ground
// beside the bike (the bike's origin is a wheel radius above the ground).
const Vec3 kLeftPeg{-0.2f, -0.47f, 0.22f};
// In the bike's frame the ankle is at 0.72 - 0.95 = -0.23. The boot reaches 0.09 further down
// (centre 0.04 below the bone, half height 0.05), so a level sole is about 0.32 below the bike's
// origin.
const Vec3 kLeftGround{-0.42f, -0.95f, 0.42f};

// Takes a world position, for targets measured from the posed bones; Point below takes one in the
// parent's frame.
GameObject& Target(engine::World& world, const char* name, Transform& parent, const Vec3& worldPosition) {
  GameObject& target = world.CreateGameObject(name, &parent);
  target.transform().setPosition(worldPosition);
  return target;
}

GameObject& Point(engine::World& world, const char* name, Transform& parent, const Vec3& localPosition) {
  GameObject& point = world.CreateGameObject(name, &parent);
  point.transform().setLocalPosition(localPosition);
  return point;
}

// Bends a three-bone limb so that its tip reaches the target, with the hint steering the elbow or
// knee. A bone name missing from the map makes at() throw.
engine::TwoBoneIKConstraint& Limb(GameObject& carrier, const std::map<std::string, GameObject*>& bones,
                                  const char* root, const char* mid, const char* tip, Transform& target,
                                  Transform* hint) {
  auto& ik = carrier.AddComponent<engine::TwoBoneIKConstraint>();
  ik.data.root.reset(&bones.at(root)->transform());
  ik.data.mid.reset(&bones.at(mid)->transform());
  ik.data.tip.reset(&bones.at(tip)->transform());
  ik.data.target.reset(&target);
  ik.data.hint.reset(hint);
  // Only the position is pulled to the target; hands and feet keep the rotation the pose gives
  // them.
  ik.data.targetRotationWeight = 0;
  return ik;
}

// The rig: hips carried by HipIK, chest and head aimed at their targets,
// hands on the grips, the left boot on the peg or on the ground.
void BuildRig(engine::World& world, GameObject& rider, const std::map<std::string, GameObject*>& bones,
              Transform& handlebar, MotoAnimController& anim) {
  GameObject& rigObject = world.CreateGameObject(kRig, &rider.transform());
  rigObject.AddComponent<engine::Rig>();
  Transform& rig = rigObject.transform();

  Transform& hips = bones.at(RiderBody::kHips)->transform();
  Transform& spine = bones.at(RiderBody::kSpine)->transform();
  Transform& head = bones.at(RiderBody::kHead)->transform();

  // Starts exactly where the seated hips are. The object is both the constraint's carrier and its
  // only source, so moving it moves the hips.
  GameObject& hipIK = Target(world, kHipIK, rig, hips.position());
  auto& hipFollow = hipIK.AddComponent<engine::MultiParentConstraint>();
  hipFollow.data.constrainedObject.reset(&hips);
  hipFollow.data.sourceObjects = {{&hipIK.transform(), 1}};

  // Lies on the spine's present up axis, the same axis the constraint aims, so the chest keeps its
  // seated lean until the target is moved.
  GameObject& chestIK = Target(world, kChestIK, rig, spine.position() + spine.up() * 0.6f);
  auto& chestAim = chestIK.AddComponent<engine::MultiAimConstraint>();
  chestAim.data.constrainedObject.reset(&spine);
  chestAim.data.sourceObjects = {{&chestIK.transform(), 1}};
  chestAim.data.aimAxis = math::kUp;

  GameObject& headIK = Target(world, kHeadIK, rig, head.position() + head.forward() * 3.0f);
  auto& headAim = headIK.AddComponent<engine::MultiAimConstraint>();
  headAim.data.constrainedObject.reset(&head);
  headAim.data.sourceObjects = {{&headIK.transform(), 1}};

  // The grips are children of the handlebar, not of the rig, so the hands follow the steering. The
  // elbow hints stay with the rider.
  GameObject& leftGrip = Point(world, "PunhoEsquerdo", handlebar, {-kGripHalfWidth, 0, 0});
  GameObject& rightGrip = Point(world, "PunhoDireito", handlebar, {kGripHalfWidth, 0, 0});
  GameObject& leftElbow = Point(world, "CotoveloEsquerdo", rig, {-0.55f, 0.4f, 0.2f});
  GameObject& rightElbow = Point(world, "CotoveloDireito", rig, {0.55f, 0.4f, 0.2f});
  Limb(Point(world, "LeftHandIK", rig, {}), bones, RiderBody::kLeftArm, RiderBody::kLeftForeArm,
       RiderBody::kLeftHand, leftGrip.transform(), &leftElbow.transform());
  Limb(Point(world, "RightHandIK", rig, {}), bones, RiderBody::kRightArm, RiderBody::kRightForeArm,
       RiderBody::kRightHand, rightGrip.transform(), &rightElbow.transform());

  GameObject& leftKnee = Point(world, "JoelhoEsquerdo", rig, {-0.3f, 0, 0.9f});
  GameObject& leftFootIK = Point(world, kLeftFootIK, rig, {});
  // The carrier sits at the rig's origin, and the rig at the rider's, so kLeftPeg can be used
  // unchanged. As a child of the carrier, the peg target also moves with it.
  GameObject& peg = Point(world, "Pedaleira", leftFootIK.transform(), kLeftPeg);
  Limb(leftFootIK, bones, RiderBody::kLeftUpLeg, RiderBody::kLeftLeg, RiderBody::kLeftFoot, peg.transform(),
       &leftKnee.transform());
  // A second constraint on the same left leg, sharing the knee hint. The right leg has none,
  // because the animation clips move it.
  GameObject& leftFootIdleIK = Point(world, kLeftFootIdleIK, rig, {});
  GameObject& ground = Point(world, "Chao", leftFootIdleIK.transform(), kLeftGround);
  Limb(leftFootIdleIK, bones, RiderBody::kLeftUpLeg, RiderBody::kLeftLeg, RiderBody::kLeftFoot, ground.transform(),
       &leftKnee.transform());

  // The hand constraints are not passed on; they follow the grips without help from the
  // controller.
  anim.hipIK.reset(&hipIK);
  anim.chestIK.reset(&chestIK);
  anim.headIK.reset(&headIK);
  anim.leftFootIK.reset(&leftFootIK);
  anim.leftFootIdleIK.reset(&leftFootIdleIK);
}

}  // namespace

GameObject& Build(engine::World& world, GameObject& bike, Transform& handlebar) {
  GameObject& rider = world.CreateGameObject(kRider, &bike.transform());
  rider.transform().setLocalPosition(kSeat);
  // The ragdoll's layer ignores this one, so the fallen body does not collide with the rider's
  // capsule it starts from.
  rider.setLayer(engine::kIgnoreRaycastLayer);
  auto& capsule = rider.AddComponent<engine::CapsuleCollider>();
  capsule.setCenter({0, 0.5f, 0.15f});
  capsule.setRadius(0.22f);
  capsule.setHeight(1.0f);
  // A trigger reports overlaps but pushes nothing, so the capsule does not disturb the bike's
  // physics.
  capsule.setIsTrigger(true);

  GameObject& body = world.CreateGameObject(kCharacterGeometry, &rider.transform());
  // Seated now, because BuildRig takes its hip, chest and head targets from these positions.
  const auto bones = RiderBody::BuildSkeleton(world, body.transform(), true);
  RiderBody::Dress(world, bones);
  OutfitWear::Wear(world, rider, bones);
  GameObject& helmet = RiderBody::AddHelmet(world, *bones.at(RiderBody::kHead));

  auto& animator = rider.AddComponent<engine::Animator>();
  animator.setController(RiderAnimation::Controller(world));
  auto& anim = rider.AddComponent<MotoAnimController>();
  anim.characterGeometry.reset(&body);
  anim.helmet.reset(&helmet);
  BuildRig(world, rider, bones, handlebar, anim);
  // Added once the rig and its constraints are complete beneath the rider.
  rider.AddComponent<engine::RigBuilder>();

  auto& crash = bike.AddComponent<MotoRagdoll>();
  // Refers to the ragdoll by template name, so RagdollTemplate::Register must have run before a
  // crash needs one.
  crash.ragdollPrefab = RagdollTemplate::kName;
  CameraCanvas::Build(world, bike);
  return rider;
}

}  // namespace Ridcore::RiderModel
