#include "content/moto/SuspensionRig.h"

#include <limits>

#include "content/look/BikeModel.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/SuspencaoMoto.h"

namespace Ridcore::SuspensionRig {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The lean joint's roll drive: firm enough to hold the bike at the
// reference's roll, soft enough that the controller's own roll step (which
// sets the same roll) leaves it next to nothing to do.
constexpr float kLeanSpring = 20000;
constexpr float kLeanDamper = 2000;
// Inertia of each moving part about its centre of mass, kg m^2: well above
// what a 10 kg part would have, so that the joints hold as stiffly as a
// wheel hinged straight to the frame. Between two heavy bodies a light part
// lets its locked rows give: a swingarm twisting under the rear wheel's
// side load steers the rear and the bike turns half as tightly.
const Vec3 kPartInertia{4, 4, 4};

// Where a part's box collider sits in its own space.
struct Box {
  Vec3 centre;
  Vec3 size;
};

// A body on a joint to the frame with every motion locked (the suspension
// frees the one it works in), with a box collider on the frame's layer.
GameObject& Part(engine::World& world, const char* name, GameObject& root, engine::Rigidbody& frame,
                 const Vec3& localPosition, const Vec3& centreOfMass, const Box& box,
                 engine::CollisionDetectionMode detection) {
  GameObject& part = world.CreateGameObject(name, &root.transform());
  part.setLayer(root.layer());
  part.transform().setLocalPosition(localPosition);
  auto& collider = part.AddComponent<engine::BoxCollider>();
  collider.setCenter(box.centre);
  collider.setSize(box.size);
  auto& body = part.AddComponent<engine::Rigidbody>();
  body.setCollisionDetectionMode(detection);
  body.setMass(kPartMass);
  body.setInertiaTensor(kPartInertia);
  body.setCenterOfMass(centreOfMass);
  body.setDrag(frame.drag());
  body.setAngularDrag(0.05f);
  body.setSolverIterations(frame.solverIterations());
  auto& joint = part.AddComponent<ConfigurableJoint>();
  engine::ConfigurableJointSettings& s = joint.settings();
  s.axis = math::kRight;
  s.xMotion = s.yMotion = s.zMotion = ConfigurableJointMotion::Locked;
  s.angularXMotion = s.angularYMotion = s.angularZMotion = ConfigurableJointMotion::Locked;
  joint.setConnectedBody(&frame);
  return part;
}

}  // namespace

Parts Build(engine::World& world, GameObject& root, engine::Rigidbody& frame, const BikeShape& shape) {
  // The fork's box covers its legs, up from the axle. It leads the bike, so
  // it is swept like the frame and wheels: in a crash the fork stops at the
  // wall with the front wheel (the swingarm rides behind them, unswept).
  GameObject& fork = Part(world, kFrontSuspension, root, frame, {0, 0, shape.wheelbase}, {0, 0.1f, 0},
                          {{0, 0.17f, 0}, {0.26f, 0.34f, 0.1f}}, engine::CollisionDetectionMode::Continuous);
  GameObject& legs = world.CreateGameObject(kForkLegs, &fork.transform());
  const Vec3 pivot = BikeModel::SwingArmPivot(shape);
  // The arm's mass and box sit half way to the rear axle.
  GameObject& arm = Part(world, kRearSuspension, root, frame, pivot, -pivot * 0.5f,
                         {-pivot * 0.5f, {0.28f, 0.1f, pivot.z * 0.9f}}, engine::CollisionDetectionMode::Discrete);
  GameObject& shock = world.CreateGameObject(kShock, &root.transform());
  return {fork, legs, arm, shock, -pivot};
}

void Finish(GameObject& root, const Parts& parts, const Springs& springs) {
  auto& suspension = root.AddComponent<SuspencaoMoto>();
  suspension.enable = true;
  suspension.fSuspension.reset(&parts.fork);
  suspension.rSuspension.reset(&parts.arm);
  suspension.frontSpring = springs.frontSpring;
  suspension.frontDamper = springs.frontDamper;
  suspension.rearSpring = springs.rearSpring;
  suspension.rearDamper = springs.rearDamper;
  suspension.frontSuspensionMesh.reset(&parts.forkLegs);
  suspension.spring.reset(&parts.shock);

  auto& body = *root.GetComponent<engine::Rigidbody>();
  auto& lean = root.AddComponent<ConfigurableJoint>();
  engine::ConfigurableJointSettings& s = lean.settings();
  s.axis = math::kForward;
  s.secondaryAxis = math::kUp;
  s.xMotion = s.yMotion = s.zMotion = ConfigurableJointMotion::Free;
  s.angularXMotion = s.angularYMotion = s.angularZMotion = ConfigurableJointMotion::Free;
  s.angularXDrive = {kLeanSpring, kLeanDamper, std::numeric_limits<float>::max()};
  // Connected to its own body, the joint holds nothing until the lean
  // reference takes its place.
  lean.setConnectedBody(&body);
}

}  // namespace Ridcore::SuspensionRig
