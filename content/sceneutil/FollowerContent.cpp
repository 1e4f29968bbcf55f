/*
 * Builds the buggy as one physics body dressed with plain meshes, then gives it its chase and its
 * sound. The root carries the collider, the mass, SeguirMoto and the hum, while the shell, roll
 * bar and wheels are children without colliders. AddWheel also enters each hub in the follower's
 * list, so SeguirMoto must be added before the wheels. The chase and the hum use the same player
 * tag.
 */
#include "content/sceneutil/FollowerContent.h"

#include "content/Visuals.h"
#include "content/city/CityLayout.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Primitives.h"
#include "game/city/SeguirMoto.h"
#include "game/common/Tags.h"
#include "game/sceneutil/SoundScript.h"

namespace Ridcore::FollowerContent {

namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kWheelRadius = 0.3f;

void AddWheel(engine::World& world, engine::Transform& body, const Vec3& at, SeguirMoto& follower) {
  Visuals& visuals = Visuals::Of(world);
  engine::GameObject& hub = world.CreateGameObject("Roda");
  hub.transform().SetParent(&body, false);
  hub.transform().setLocalPosition(at);
  engine::GameObject& tyre = world.CreateGameObject("Pneu");
  tyre.transform().SetParent(&hub.transform(), false);
  // The cylinder stands upright, so a quarter turn about z lays it along x, the axle. The turn is
  // on the tyre, which leaves the hub in the follower's list with its axes in line with the body.
  tyre.transform().setLocalRotation(math::Euler(0, 0, 90));
  Visuals::Show(tyre, visuals.mesh("follower.tyre", [] { return engine::primitives::Cylinder(kWheelRadius, 0.25f); }),
                visuals.colour("follower.tyre", {0.08f, 0.08f, 0.09f, 1}));
  follower.rodas.emplace_back(&hub);
}

}  // namespace

engine::GameObject& AddFollower(engine::World& world) {
  Visuals& visuals = Visuals::Of(world);
  const CityLayout& city = CityLayout::Default();
  const auto start = city.anchor(CityLayout::kAnchorFollowerStart);
  engine::GameObject& buggy = world.CreateGameObject("Perseguidor");
  // The root sits 0.5 above the anchor because the wheels are centred 0.2 below it and have a
  // radius of 0.3, so they reach exactly 0.5 down. Without an anchor the buggy starts near the
  // world origin, unturned.
  buggy.transform().setPosition((start ? start->position : Vec3{0, 0, 0}) + Vec3{0, 0.5f, 0});
  if (start) buggy.transform().setRotation(math::Euler(0, start->heading, 0));
  buggy.AddComponent<engine::BoxCollider>().setSize({1.2f, 0.7f, 1.8f});
  buggy.AddComponent<engine::Rigidbody>().setMass(120);

  engine::GameObject& shell = world.CreateGameObject("Carroceria");
  shell.transform().SetParent(&buggy.transform(), false);
  shell.transform().setLocalPosition({0, 0.1f, 0});
  Visuals::Show(shell, visuals.mesh("follower.body", [] { return engine::primitives::Box({1.1f, 0.5f, 1.7f}); }),
                visuals.colour("follower.body", {0.95f, 0.75f, 0.1f, 1}));
  engine::GameObject& roll = world.CreateGameObject("SantoAntonio");
  roll.transform().SetParent(&buggy.transform(), false);
  roll.transform().setLocalPosition({0, 0.6f, -0.3f});
  Visuals::Show(roll, visuals.mesh("follower.roll", [] { return engine::primitives::Box({1.0f, 0.08f, 0.08f}); }),
                visuals.colour("follower.roll", {0.15f, 0.15f, 0.17f, 1}));

  auto& follower = buggy.AddComponent<SeguirMoto>();
  follower.alvosTags = {Tags::kPlayer};
  // The shift turns the layer number into a mask with that single bit set.
  follower.layerCasas = engine::LayerMask{1} << CityLayout::kHousesLayer;
  follower.velocidadeMaxima = 9;
  for (const Vec3& wheel : {Vec3{-0.6f, -0.2f, 0.65f}, Vec3{0.6f, -0.2f, 0.65f}, Vec3{-0.6f, -0.2f, -0.65f},
                            Vec3{0.6f, -0.2f, -0.65f}}) {
    AddWheel(world, buggy.transform(), wheel, follower);
  }

  auto& hum = buggy.AddComponent<engine::AudioSource>();
  hum.clip = engine::clips::EngineTone("follower.hum", 38, 2, 0.35f);
  hum.loop = true;
  // Full spatial blend places the hum at the buggy.
  hum.setSpatialBlend(1);
  auto& nearness = buggy.AddComponent<SoundScript>();
  nearness.targetTags = {Tags::kPlayer};
  nearness.soundSource = buggy.transform();
  nearness.maxDistance = 25;
  return buggy;
}

}  // namespace Ridcore::FollowerContent
