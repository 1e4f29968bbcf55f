#include "content/rider/RagdollTemplate.h"

#include <map>
#include <string>
#include <vector>

#include "content/rider/RiderBody.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"
#include "game/moto/CameraHolder.h"
#include "game/moto/MotoRagdollJointImitation.h"

namespace Ridcore::RagdollTemplate {

using engine::GameObject;
using engine::Vec3;

namespace {

// A body and a collider along the part's bone; every part but the hips is
// jointed to its parent part.
void MakePart(GameObject& part, const RiderBody::Bone& bone, GameObject* parentPart) {
  auto& body = part.AddComponent<engine::Rigidbody>();
  body.setDrag(0.1f);
  body.setAngularDrag(0.5f);
  auto& collider = part.AddComponent<engine::CapsuleCollider>();
  collider.setRadius(bone.radius);
  collider.setHeight(std::max(bone.length, 2 * bone.radius));
  // The hips and chest stand up from their bone, the limbs hang below it.
  const bool upward = bone.name == std::string(RiderBody::kSpine) || bone.name == std::string(RiderBody::kHead);
  collider.setCenter({0, (upward ? 0.5f : -0.5f) * bone.length, 0});
  if (std::string(bone.name) == RiderBody::kHips) collider.setCenter({0, 0, 0});
  if (!parentPart) return;
  auto& joint = part.AddComponent<engine::ConfigurableJoint>();
  joint.setConnectedBody(parentPart->GetComponent<engine::Rigidbody>());
}

GameObject& Build(engine::World& world) {
  GameObject& root = world.CreateGameObject(kName);
  root.setTag(Tags::kRagdoll);
  auto& imitation = root.AddComponent<MotoRagdollJointImitation>();
  auto& holder = root.AddComponent<CameraHolder>();

  // The parts, in the rest pose; the pose copy seats them like the rider.
  std::map<std::string, GameObject*> parts = RiderBody::BuildSkeleton(world, root.transform(), false);
  RiderBody::Dress(world, parts);
  RiderBody::AddHelmet(world, *parts.at(RiderBody::kHead));
  std::vector<engine::Collider*> colliders;
  for (const RiderBody::Bone& bone : RiderBody::Bones()) {
    GameObject& part = *parts.at(bone.name);
    part.transform().ForEachInHierarchy([](engine::Transform& t) { t.gameObject().setLayer(kLayer); });
    if (!bone.jointed && bone.parent) continue;  // hands and feet ride on their limb
    MakePart(part, bone, bone.parent ? parts.at(bone.parent) : nullptr);
    colliders.push_back(part.GetComponent<engine::Collider>());
  }
  // The parts overlap where they meet; only the world stops them.
  auto& physics = world.system<engine::PhysicsWorld>();
  for (size_t i = 0; i < colliders.size(); ++i) {
    for (size_t j = i + 1; j < colliders.size(); ++j) physics.IgnoreCollision(*colliders[i], *colliders[j]);
  }
  physics.IgnoreLayerCollision(kLayer, engine::kIgnoreRaycastLayer);

  GameObject& skeleton = world.CreateGameObject(kTargetSkeleton, &root.transform());
  RiderBody::BuildSkeleton(world, skeleton.transform(), false, Tags::kTrackedLimb);
  imitation.CharacterCopyAnimations.reset(&skeleton);

  GameObject& camera = world.CreateGameObject(kCamera, &root.transform());
  camera.transform().setLocalPosition({2.5f, 2.2f, -4});
  camera.transform().LookAt(root.transform().position() + Vec3{0, 0.5f, 0});
  camera.AddComponent<engine::Camera>().depth = kCameraDepth;
  camera.SetActive(false);
  holder.camera.reset(&camera);
  return root;
}

}  // namespace

void Register(engine::World& world) { world.templates().add(kName, Build); }

}  // namespace Ridcore::RagdollTemplate
