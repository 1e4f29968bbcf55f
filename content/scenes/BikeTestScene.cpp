/*
 * Lays out a ground, a ramp and a wall from the sizes in the header, then adds the cameras, the
 * chat panel, the on-screen controls and, last, the street bike from its template. The template
 * must be registered before Build runs.
 */
#include "content/scenes/BikeTestScene.h"

#include <cmath>

#include "content/BikeHud.h"
#include "content/ChaseCamera.h"
#include "content/StaticBox.h"
#include "content/Visuals.h"
#include "content/look/Daylight.h"
#include "content/look/GroundCover.h"
#include "content/moto/LeanReference.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/ui/EventSystem.h"
#include "game/common/Tags.h"
#include "game/session/Console.h"

namespace Ridcore::BikeTestScene {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

GameObject& Box(engine::World& world, const char* name, const Vec3& centre, const engine::Quat& rotation,
               const Vec3& size, const engine::Vec4& colour) {
  return StaticBox(world, name, std::string("scene.") + name, centre, rotation, size, colour);
}

}  // namespace

void Build(engine::World& world) {
  world.system<engine::EventSystem>();

  // The box is 1 thick and centred at -0.5, which puts its top at y = 0, the level the other
  // pieces stand on.
  GameObject& ground = Box(world, kGround, {0, -0.5f, 0}, math::kIdentity, {kGroundSize, 1, kGroundSize},
                                 {0.35f, 0.45f, 0.3f, 1});
  ground.setTag(Tags::kGround);
  GroundCover::Lay(world, ground, GroundCover::Surface::Asphalt, Vec2(-kGroundSize * 0.5f), Vec2(kGroundSize * 0.5f), 0.005f);
  Daylight::Apply(world);

  // The ramp's top face starts at its foot on the ground and rises along +z.
  const float thickness = 0.4f;
  const engine::Quat rampRotation = math::Euler(-kRampPitch, 0, 0);
  const Vec3 rampUp = math::Rotate(rampRotation, math::kUp);
  const Vec3 rampForward = math::Rotate(rampRotation, math::kForward);
  // From the foot, half the thickness down and half the length along the slope, so the top face
  // and not the centre line starts at the foot. At 15 degrees the centre comes to about (30, 1.36,
  // 45.85).
  const Vec3 rampCentre = kRampFoot - rampUp * (thickness * 0.5f) + rampForward * (kRampLength * 0.5f);
  Box(world, kRamp, rampCentre, rampRotation, {5, thickness, kRampLength}, {0.6f, 0.55f, 0.5f, 1});
  Box(world, kWall, kWallCentre, math::kIdentity, {12, 3, 1}, {0.7f, 0.7f, 0.7f, 1});

  ChaseCamera::Build(world);
  LeanReference::Build(world);

  world.CreateGameObject("Chat").AddComponent<Console>();
  BikeHud::Build(world);
  // One wheel radius up, so the wheels start on the ground and not sunk into it.
  world.Instantiate(MotoTemplates::kStreetBike, {0, MotoTemplates::kWheelRadius, 0}, math::kIdentity);
}

}  // namespace Ridcore::BikeTestScene
