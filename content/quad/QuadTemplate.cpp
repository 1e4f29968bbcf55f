/*
 * Builds the quad as one object tree and registers the builder under the quad's name, so a scene
 * gets one by instantiating that name. The root carries the body, box and driving component, and
 * each corner gets a wheel collider and a separate visual wheel. Both go into QuadricyclePhysics
 * at the same index, which ties them together.
 */
#include "content/quad/QuadTemplate.h"

#include <string>

#include "content/quad/QuadModel.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/moto/QuadricyclePhysics.h"

namespace Ridcore::QuadTemplate {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kMass = 260;  // the quad with its fuel; about 640 N on each wheel
// The axle offset and the wheel radius add up to kRestHeight: 0.07 + 0.3 = 0.37. Change one and
// that height must follow, or a quad placed at it starts above or inside the ground.
const QuadModel::Shape kShape{.wheelRadius = kWheelRadius, .tyreWidth = 0.24f, .track = 1.04f, .wheelbase = 1.25f,
                              .axleBelowRoot = 0.07f};

GameObject& BuildQuad(engine::World& world) {
  GameObject& root = world.CreateGameObject(kQuad);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.setMass(kMass);
  body.setDrag(0.1f);
  body.setAngularDrag(0.5f);
  body.setInertiaTensor({55, 65, 25});
  body.setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  auto& box = root.AddComponent<engine::BoxCollider>();
  // The box spans y 0.02 to 0.38 in the root's frame, which leaves its underside 0.39 above flat
  // ground at rest.
  box.setCenter({0, 0.2f, 0});
  box.setSize({0.66f, 0.36f, 1.7f});

  auto& physics = root.AddComponent<QuadricyclePhysics>();
  const float x = kShape.track * 0.5f, z = kShape.wheelbase * 0.5f;
  // The order is the slot order, front left first; with these sizes x is 0.52 and z is 0.625.
  const Vec3 corners[QuadricyclePhysics::kWheels] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
  for (int i = 0; i < QuadricyclePhysics::kWheels; ++i) {
    const std::string slot = std::to_string(i);
    GameObject& top = world.CreateGameObject(kWheelColliderPrefix + slot, &root.transform());
    top.transform().setLocalPosition(corners[i]);
    auto& wheel = top.AddComponent<engine::WheelCollider>();
    wheel.setRadius(kWheelRadius);
    wheel.setMass(15);
    GameObject& visual = world.CreateGameObject(kWheelPrefix + slot, &root.transform());
    visual.transform().setLocalPosition(corners[i] - Vec3(0, kShape.axleBelowRoot, 0));
    QuadModel::DressWheel(world, visual, {}, kShape);
    physics.wheelColliders[static_cast<size_t>(i)].reset(&wheel);
    physics.wheelMeshes[static_cast<size_t>(i)].reset(&visual.transform());
  }
  GameObject& handlebar = world.CreateGameObject(kHandlebar, &root.transform());
  handlebar.transform().setLocalPosition({0, 0.62f, 0.36f});
  QuadModel::DressBody(world, root, handlebar, {}, kShape);
  return root;
}

}  // namespace

void Register(engine::World& world) { world.templates().add(kQuad, BuildQuad); }

}  // namespace Ridcore::QuadTemplate
